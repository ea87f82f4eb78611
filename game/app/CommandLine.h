#pragma once
// The game's command-line options.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lw {

struct CommandLine {
    bool headless = false;
    bool render = true;
    bool solo = false;
    bool tour = false;
    bool realtime = false;
    std::string wave;
    std::string logTimes;
    std::optional<int> frames;
    uint64_t seed = 0;
    std::string level;
    /// Open the world map once home is up.
    bool worldmap = false;
    std::string autoplay;
    std::string difficulty;
    std::string record;
    std::string replay;
    std::string screenshot;
    std::string lang;
    std::string prefs;
    std::string promoServer;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool stats = false;
    bool help = false;
    /// Developer tools: the inspector (F1), the debug menu and the level debug panel.
    bool developer = false;
    /// Open this level source (an id from levels/ or a path to a .json source) in the level editor.
    std::string edit;
    /// A folder searched first for scenes (the level editor's builds of the levels it edits).
    std::string levelRoot;
    std::vector<std::string> errors;

    /// Parses argv; unknown or incomplete options are collected in errors.
    static CommandLine Parse(int argc, const char* const* argv);
    static const char* Usage();
};

} // namespace lw
