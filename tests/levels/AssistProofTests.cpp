// With tap to toggle on, the autopilot (tapping instead of holding) still finishes the first and the last level
// of the first world, and its recording replays to the same finish.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "game/state/AssistOptions.h"

namespace {

namespace fs = std::filesystem;

std::string AutoplaySummary(const std::string& args, int& exitCode) {
    std::string cmd = std::string("env -u DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "
                                  "LW_LOG_QUIET=1 \"") +
                      LW_GAME_EXE + "\" --no-render --seed 11 " + args + " 2>/dev/null";
    std::string summary;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return summary;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p))
        if (std::string line = buf.data(); line.rfind("[Autoplay]", 0) == 0) summary = line;
    int status = pclose(p);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return summary;
}

/// A store with tap to toggle switched on, as the settings screen leaves it.
void TapToToggleStore(const fs::path& path) {
    lw::PreferenceStore store(path.string());
    store.SetString(lw::AssistOptions::TAP_TO_TOGGLE_KEY, "true");
}

class TapToToggleProof : public ::testing::TestWithParam<std::string> {};

TEST_P(TapToToggleProof, FinishedByTappingAndReplayed) {
    const std::string& level = GetParam();
    fs::path dir = fs::temp_directory_path() / ("lw-tap-proof-" + level + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    TapToToggleStore(dir / "a.db");
    TapToToggleStore(dir / "b.db");
    const std::string common = "--autoplay " + level + " --difficulty default";
    int flownExit = -1, replayExit = -1;
    std::string flown =
        AutoplaySummary(common + " --prefs " + (dir / "a.db").string() + " --record " + (dir / "in.txt").string(), flownExit);
    EXPECT_EQ(flownExit, 0) << flown;
    EXPECT_NE(flown.find(": finished"), std::string::npos) << flown;
    std::string replayed =
        AutoplaySummary(common + " --prefs " + (dir / "b.db").string() + " --replay " + (dir / "in.txt").string(), replayExit);
    EXPECT_EQ(replayExit, 0);
    EXPECT_EQ(replayed, flown);
    // A tapped flight never holds: every press is let go in the next frame, and there were many of them.
    std::ifstream in(dir / "in.txt");
    std::string line, tag;
    long frame = 0, downAt = -1;
    int held = 0, taps = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (!(fields >> tag) || tag != "F" || !(fields >> frame >> held)) continue;
        if (held && downAt < 0) {
            downAt = frame;
            ++taps;
        } else if (!held && downAt >= 0) {
            EXPECT_LE(frame - downAt, 1) << "held from frame " << downAt;
            downAt = -1;
        }
    }
    EXPECT_GT(taps, 20);
    std::printf("tap to toggle %s", flown.c_str());
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, TapToToggleProof, ::testing::Values("w01_01", "w01_10"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param + "_tap_to_toggle"; });

} // namespace
