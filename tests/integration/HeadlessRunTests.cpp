// The game binary runs without a display: the headless loop runs its frames, writes a screenshot and exits 0.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int RunGame(const std::string& args) {
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "
                                  "LW_LOG_QUIET=1 \"") +
                      LW_GAME_EXE + "\" " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessRun, RunsTheLoopWritesAScreenshotAndExitsZero) {
    auto dir = std::filesystem::temp_directory_path() / ("lw-headless-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto shot = dir / "shot.png";
    EXPECT_EQ(RunGame("--headless --frames 20 --size 160x90 --prefs " + (dir / "prefs.db").string() +
                      " --screenshot " + shot.string()),
              0);
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 50u);
    EXPECT_EQ(RunGame("--headless --no-render --frames 20"), 0);
    std::filesystem::remove_all(dir);
}

TEST(HeadlessRun, RejectsUnknownOptions) {
    EXPECT_EQ(RunGame("--no-such-option"), 2);
    // A misspelt difficulty is refused before anything flies, not flown at Default.
    for (const char* d : {"insane", "Hard"})
        EXPECT_EQ(RunGame(std::string("--no-render --autoplay w01_01 --difficulty '") + d + "'"), 2) << d;
}

} // namespace
