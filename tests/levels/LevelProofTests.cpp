// Every built level is proved by the autopilot at Easy, Default, Hard and Explorer, and the recorded input of
// each flight replays to the same summary.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> BuiltLevels() {
    std::vector<std::string> ids;
    fs::path dir = fs::path(LW_BUILD_ASSETS) / "scenes" / "levels";
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") ids.push_back(e.path().stem().string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

struct GameRun {
    int exitCode = -1;
    std::string summary;
};

/// Runs the game headless without rendering and returns its exit code and the autopilot's summary line.
GameRun Autoplay(const std::string& args) {
    std::string cmd = std::string("env -u DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "
                                  "LW_LOG_QUIET=1 \"") +
                      LW_GAME_EXE + "\" --headless --no-render --seed 11 " + args + " 2>/dev/null";
    GameRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), buf.size(), p))
        if (std::string line = buf.data(); line.rfind("[Autoplay]", 0) == 0) run.summary = line;
    int status = pclose(p);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct Proof {
    std::string level;
    std::string difficulty;
};

// gtest prints a parameter it cannot name as its bytes; a proof reads as "w01_03 hard".
void PrintTo(const Proof& p, std::ostream* os) { *os << p.level << " " << p.difficulty; }

class LevelProof : public ::testing::TestWithParam<Proof> {};

TEST_P(LevelProof, FinishedByTheAutopilotAndReplayed) {
    const Proof& p = GetParam();
    fs::path dir = fs::temp_directory_path() / ("lw-proof-" + p.level + "-" + p.difficulty + "-" +
                                                std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string common = "--autoplay " + p.level + " --difficulty " + p.difficulty;
    GameRun flown = Autoplay(common + " --prefs " + (dir / "a.db").string() + " --record " + (dir / "input.txt").string());
    EXPECT_EQ(flown.exitCode, 0) << flown.summary;
    EXPECT_NE(flown.summary.find(": finished"), std::string::npos) << flown.summary;
    // The recording alone, on a fresh store, flies the same flight.
    GameRun replayed = Autoplay(common + " --prefs " + (dir / "b.db").string() + " --replay " + (dir / "input.txt").string());
    EXPECT_EQ(replayed.exitCode, 0) << replayed.summary;
    EXPECT_EQ(replayed.summary, flown.summary);
    std::printf("%s", flown.summary.c_str());
    fs::remove_all(dir);
}

std::vector<Proof> AllProofs() {
    std::vector<Proof> proofs;
    for (const std::string& id : BuiltLevels())
        for (const char* d : {"easy", "default", "hard", "explorer"}) proofs.push_back({id, d});
    return proofs;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelProof, ::testing::ValuesIn(AllProofs()),
                         [](const ::testing::TestParamInfo<Proof>& info) {
                             return info.param.level + "_" + info.param.difficulty;
                         });

} // namespace
