// The shipped program facing hostile input: a preference path that is no file, a file-size limit, an unknown
// level under the autopilot, a language asked for over a stored one, the solo level. Each gives a clear line,
// exits in bounded time and leaves the player's data as it was.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/PreferenceStore.h"
#include "game/state/UserState.h"

namespace lw {
namespace {

namespace fs = std::filesystem;

// Starts the built game in a child process on awkward input and judges it by its exit code, its
// log text and what it leaves in a temporary directory. The tests go through RunGame, which folds
// both output streams and the exit status into one GameRun, and pass a preference path inside the
// fixture's dir. The language test also opens that store in this process, before and after the
// run, to compare its contents. RunGame has no timeout, so a game that hangs would hang the test
// with it.
struct GameRun {
    std::string output;
    int exitCode = -1; // -1 when the process did not exit normally (a signal)
    int signal = 0;
};

// Runs the game with args (through a shell, so "ulimit" and the like can come first) and collects its output.
GameRun RunGame(const std::string& args, const std::string& before = "") {
    GameRun run;
    // Two shells parse this text: the one popen starts, then bash. Paths may stand in single
    // quotes, but a double quote in args would end the bash string early. The before part runs in
    // the same bash as the game, so a limit set there is inherited; it must bring its own
    // separator, as in "ulimit -f 1; ".
    const std::string command = before + "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "
                                         "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy '" +
                                LW_GAME_EXE + "' " + args + " 2>&1";
    if (FILE* p = popen(("bash -c \"" + command + "\"").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        // Reading to the end before pclose keeps the child from blocking on a full pipe.
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            run.output.append(buffer, n);
        const int status = pclose(p);
        // A status of 153 gives exitCode 153 and signal 25. If the shell itself did not exit
        // normally, exitCode stays -1 and signal stays 0, so a signal of 0 alone does not prove a
        // normal end.
        if (WIFEXITED(status)) {
            run.exitCode = WEXITSTATUS(status);
            // bash reports a child killed by a signal as 128 + the signal.
            if (run.exitCode > 128) run.signal = run.exitCode - 128;
        }
    }
    return run;
}

class BadInputProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests in one process
        // share the name, so leftovers are removed first.
        dir = fs::temp_directory_path() / ("lw-badinput-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The default store is reached through static calls and outlives a test, so it is reset
        // before its directory goes.
        PreferenceStore::SetDefaultPath("");
        PreferenceStore::ResetDefault();
        std::error_code ec;
        // With an error_code, remove_all does not throw, so a failed clean-up does not fail the
        // test.
        fs::remove_all(dir, ec);
    }
    bool NothingMovedAside() const {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) return false;
        return true;
    }
    fs::path dir;
};

// Opening a pipe for reading normally blocks until a writer comes, so the run ending at all is
// part of the proof.
TEST_F(BadInputProcess, APipeAsThePreferenceFileIsRefusedAndLeftAsItIs) {
    const fs::path fifo = dir / "prefs.db";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    GameRun run = RunGame("--headless --no-render --frames 30 --prefs '" + fifo.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find(fifo.string() + " is a named pipe, not a preference file; left it untouched"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_TRUE(NothingMovedAside());
    // SQLite in write-ahead mode puts a -wal file beside its database; none may appear next to the
    // pipe.
    EXPECT_FALSE(fs::exists(dir / "prefs.db-wal"));
}

// Going past the limit raises SIGXFSZ, which by default kills the process. The limit counts for
// files and not for the output pipe, so the log still arrives whole.
TEST_F(BadInputProcess, AFileSizeLimitIsAnErrorMessageNotADeath) {
    const fs::path prefs = dir / "prefs.db";
    // 1 KiB: the store's first page write already goes past it.
    GameRun run = RunGame("--headless --no-render --frames 30 --prefs '" + prefs.string() + "'", "ulimit -f 1; ");
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("E [PreferenceStore]"), std::string::npos) << run.output;
}

TEST_F(BadInputProcess, TheAutopilotEndsWithAClearLineForALevelThatDoesNotExist) {
    const fs::path prefs = dir / "prefs.db";
    // No --frames here: the program has to end by itself once the level is refused.
    GameRun run = RunGame("--autoplay w09_99 --no-render --prefs '" + prefs.string() + "'");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("[Autoplay] w09_99 default: not flown (no such level in the world configuration or the scenes)"),
              std::string::npos)
        << run.output;
}

TEST_F(BadInputProcess, ACommandLineLanguageWinsForTheRunAndTheStoredOneStays) {
    const fs::path prefs = dir / "prefs.db";
    {
        PreferenceStore::SetDefaultPath(prefs.string());
        UserState stored;
        stored.language = "de";
        stored.progress.GetLevel("w01_01").finished = true;
        PreferenceStore::Default().SetString("KVS_user_state", stored.ToJson());
        // Lets go of this store before the game uses the file; the Default() call after the run
        // then reads what the game left there.
        PreferenceStore::ResetDefault();
    }
    GameRun run = RunGame("--headless --no-render --frames 30 --lang fr --prefs '" + prefs.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[InitLanguagesCommand] Language fr from the command line overrides the stored de"),
              std::string::npos)
        << run.output;
    UserState after = UserState::FromJson(PreferenceStore::Default().GetString("KVS_user_state"));
    EXPECT_EQ(after.language, "de");
    ASSERT_NE(after.progress.FindLevel("w01_01"), nullptr);
    EXPECT_TRUE(after.progress.FindLevel("w01_01")->finished);
}

TEST_F(BadInputProcess, SoloRunsTheLevelSceneWithoutTheApplicationContext) {
    const std::string prefs = "--prefs '" + (dir / "prefs.db").string() + "'";
    GameRun solo = RunGame("--headless --no-render --frames 30 --solo --level w01_01 " + prefs);
    EXPECT_EQ(solo.exitCode, 0) << solo.output;
    EXPECT_NE(solo.output.find("switching to solo mode"), std::string::npos) << solo.output;
    // A normal first start on a fresh store logs this tag when it creates the user, so its absence
    // shows that step was not run.
    EXPECT_EQ(solo.output.find("[InitUserCommand]"), std::string::npos) << "no application context";
    GameRun noLevel = RunGame("--headless --no-render --frames 30 --solo " + prefs);
    EXPECT_EQ(noLevel.exitCode, 2);
    EXPECT_NE(noLevel.output.find("--solo needs --level ID"), std::string::npos) << noLevel.output;
    GameRun unknown = RunGame("--headless --no-render --frames 30 --solo --level w09_99 " + prefs);
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("no level scene for w09_99"), std::string::npos) << unknown.output;
}

} // namespace
} // namespace lw
