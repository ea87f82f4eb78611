#include "game/app/GameBoot.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/dev/DevOverlay.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Resources.h"
#include "engine/ui/UISystem.h"
#include "game/app/CommandLine.h"
#include "game/autopilot/Autoplay.h"
#include "game/core/Boot.h"
#include "game/core/CheckFramework.h"
#include "game/devtools/DeveloperMode.h"
#include "game/devtools/Inspector.h"
#include "game/editor/LevelEditor.h"
#include "game/state/WorldConfigService.h"

namespace lw {

namespace {
std::unique_ptr<Autoplay> autoplay;
std::unique_ptr<LevelEditor> editor;
std::unique_ptr<Inspector> inspector;

// --edit: the level editor in the window, no boot scene; a play from the cursor runs the level's scene alone.
int BootEditor(const CommandLine& cmd) {
    std::filesystem::path source = LevelEditor::FindSource(cmd.edit);
    if (source.empty()) {
        std::fprintf(stderr, "lanternwing: no level source for %s (an id from levels/ or a .json file)\n", cmd.edit.c_str());
        return 2;
    }
    if (!DevOverlay::Started()) {
        std::fprintf(stderr, "lanternwing: the level editor needs a window with a desktop GL context\n");
        return 2;
    }
    editor = std::make_unique<LevelEditor>();
    std::string error;
    if (!editor->Open(source, error)) {
        std::fprintf(stderr, "lanternwing: %s\n", error.c_str());
        editor.reset();
        return 2;
    }
    return 0;
}

bool KnownDifficulty(const std::string& d) {
    return d.empty() || d == "default" || d == "easy" || d == "hard" || d == "explorer";
}
// --solo: the level's scene alone, without the application context; the level sets itself up with its default
// settings, as it does when a designer opens it on its own.
int BootSolo(Engine& engine, const CommandLine& cmd) {
    if (cmd.level.empty()) {
        std::fprintf(stderr, "lanternwing: --solo needs --level ID\n");
        return 2;
    }
    if (!cmd.autoplay.empty()) {
        std::fprintf(stderr, "lanternwing: --solo cannot be combined with --autoplay (the autopilot needs the game)\n");
        return 2;
    }
    std::string scene = cmd.level;
    WorldConfigService world;
    try {
        world.LoadConfigFiles();
    } catch (const std::exception& e) {
        Log::Error("[Boot] The world configuration is unusable ({0}); taking {1} as a scene name", e.what(),
                   cmd.level);
    }
    if (const LevelConfig* level = world.GetLevelById(cmd.level); level && level->path) scene = *level->path;
    Log::Info("[Boot] Solo level scene {0}", scene);
    CheckFramework::soloRun = true;
    if (!engine.Scenes().LoadScene(scene, LoadSceneMode::Single)) {
        std::fprintf(stderr, "lanternwing: no level scene for %s\n", cmd.level.c_str());
        return 2;
    }
    return 0;
}

} // namespace

bool ChooseSoundOutput(const CommandLine& cmd) {
    if (cmd.wave.empty() || AudioSystem::UseWaveFileOutput(cmd.wave, cmd.wave + ".alsoft.conf")) return true;
    std::fprintf(stderr, "lanternwing: cannot write sound to %s\n", cmd.wave.c_str());
    return false;
}

void StartSoundRecording(Engine& engine, const CommandLine& cmd) {
    // The device opens at once, so the wave file and the timed log (FILE.log) start together and a log line's
    // time is its place in the recording.
    if (!cmd.wave.empty()) {
        Log::AddSink(std::make_shared<TimedFileSink>(cmd.wave + ".log"));
        engine.System<AudioSystem>().EnsureOpen();
    }
    if (!cmd.logTimes.empty())
        Log::AddSink(std::make_shared<TimedFileSink>(cmd.logTimes, [] { return Time::RealTime(); }));
}

int BootGame(Engine& engine, const CommandLine& cmd, AppSettings& app) {
    // Platform events go to the game's input; each frame it hands the UI its presses and focus keys, so a
    // recording drives the menus exactly as live input does.
    engine.System<UISystem>();
    Application::AddEventHandler(&Input::HandleEvent);
    if (!KnownDifficulty(cmd.difficulty)) {
        std::fprintf(stderr, "lanternwing: --difficulty is default, easy, hard or explorer\n");
        return 2;
    }
    if (!cmd.replay.empty() && !Input::StartReplay(cmd.replay)) {
        std::fprintf(stderr, "lanternwing: cannot replay %s\n", cmd.replay.c_str());
        return 2;
    }
    if (!cmd.record.empty() && !Input::StartRecording(cmd.record)) {
        std::fprintf(stderr, "lanternwing: cannot record to %s\n", cmd.record.c_str());
        return 2;
    }
    if (!cmd.levelRoot.empty()) {
        // The editor's builds of the levels it edits are found before the ones the build baked.
        std::vector<std::string> roots = Resources::Roots();
        roots.insert(roots.begin(), cmd.levelRoot);
        Resources::SetRoots(roots);
    }
    if (cmd.developer && cmd.render) {
        DevOverlay::Start();
        DeveloperMode::enabled = true;
        if (DevOverlay::Started()) inspector = std::make_unique<Inspector>();
    }
    if (!cmd.edit.empty()) return BootEditor(cmd);
    if (cmd.solo) return BootSolo(engine, cmd);
    CommandLine boot = cmd;
    if (!cmd.autoplay.empty()) {
        AutoplayOptions o;
        o.level = cmd.autoplay;
        o.difficulty = cmd.difficulty.empty() ? "default" : cmd.difficulty;
        o.steer = cmd.replay.empty();
        // A tour ends on the world map the finished level leads back to.
        if (cmd.tour) o.linger = 10;
        autoplay = std::make_unique<Autoplay>(o);
        boot.level = cmd.autoplay;
        app.beforeFrame = [&engine] {
            autoplay->BeforeFrame();
            if (autoplay->Done()) engine.RequestQuit();
        };
    }
    // The boot scene creates the application context and goes on through the intro to home (and to --level).
    lw::BootGame(boot);
    return 0;
}

int FinishGame(Engine&, const CommandLine&) {
    Input::StopRecording();
    editor.reset();
    inspector.reset();
    DevOverlay::Shutdown();
    if (!autoplay) return 0;
    std::printf("%s\n", autoplay->Summary().c_str());
    int code = autoplay->ExitCode();
    autoplay.reset();
    return code;
}

} // namespace lw
