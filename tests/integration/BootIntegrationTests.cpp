// The game boots from the boot scene to home, plays a level behind the cover, finishes it, lands on the world
// map, and a second process on the same preference file reads the progress back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/CommandLine.h"
#include "game/core/Boot.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

// Boots the game inside the test process through AppFixture, steps frames until the expected
// scenes are loaded, and checks state, log and stored values. Persistence is proved across real
// processes: the first test ends its engine and store, then runs this same test binary again with
// a filter for SecondProcessReadsProgress, handing over the preference path in this environment
// variable. The last test does the same with the shipped program, started twice on one file. A
// store has to be released or its process ended before the next reader starts.
constexpr const char* CHILD_PREFS_VARIABLE = "LW_APPCORE_CHILD_PREFS";

class BootIntegration : public test::AppFixture {
protected:
    // The result is compared with LoadedNames() by ==, so order counts and an extra scene still
    // loaded makes it unequal.
    std::vector<std::string> Expected(const char* content) { return {"01_Init", "02_PersistentUI", content}; }
};

TEST_F(BootIntegration, BootPlayFinishAndReadBackInASecondProcess) {
    const char* argv[] = {"lanternwing", "--headless", "--level", "w01_02"};
    // The count includes the program name and must match the array: four entries here, two in the
    // child's test.
    CommandLine cl = CommandLine::Parse(4, argv);
    ASSERT_TRUE(cl.errors.empty());
    BootGame(cl);
    EXPECT_TRUE(RunUntil([&] { return LoadedNames() == Expected("04_Home"); })) << Joined();
    // --level opens the level behind the cover once home is up.
    ASSERT_TRUE(RunUntil([&] { return LoadedNames() == Expected("w01_02") && !Get<UIState>().continueAction; }))
        << Joined();
    EXPECT_TRUE(log->Contains("[LoadLevel] scene=w01_02"));
    EXPECT_EQ(Get<UserState>().currentLevel->id, "w01_02");

    // The level is not flown: the two events stand in for playing it. The finish must also unlock
    // w01_03, which the child process checks.
    Context().Dispatch(EventId::LEVEL_STARTED);
    Context().Dispatch(EventId::LEVEL_FINISHED);
    ASSERT_TRUE(RunUntil([&] { return LoadedNames() == Expected("05_Worldmap") && !Get<UIState>().continueAction; }))
        << Joined();
    // The level scene may still name parts that are not built yet; everything else runs without an error.
    for (auto& line : log->Lines())
        if (line.level == LogLevel::Error && !line.text.starts_with("[SceneLoader] w01_02") &&
            !line.text.starts_with("[Resources] Template not found"))
            ADD_FAILURE() << line.text;

    // End this run completely, then start a second process on the same file.
    const std::string prefs = PreferenceStore::Default().Path();
    // The path was copied above, before its store goes. The engine is destroyed first, so it
    // cannot outlive the store it works with, and both are gone before the child opens the file.
    engine.reset();
    PreferenceStore::ResetDefault();
    // /proc/self/exe leads to the running test binary whatever the working directory. The variable
    // is set for the child alone, so in this process the child's test still skips.
    const std::string command = std::string(CHILD_PREFS_VARIABLE) + "='" + prefs + "' '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() + "'" +
                                " --gtest_filter=BootIntegration.SecondProcessReadsProgress > '" + prefs +
                                ".child.log' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream childLog(prefs + ".child.log");
    std::string text((std::istreambuf_iterator<char>(childLog)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << text;
    // Exit status 0 is not enough: gtest also returns 0 when the filter matches nothing or the
    // test skips, but then it reports 0 tests passed.
    EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
}

// Runs only as the child of the test above.
TEST_F(BootIntegration, SecondProcessReadsProgress) {
    const char* prefs = std::getenv(CHILD_PREFS_VARIABLE);
    if (!prefs) GTEST_SKIP() << "started by BootPlayFinishAndReadBackInASecondProcess";
    // Must come before BootGame, so that the boot reads the first process's file.
    PreferenceStore::SetDefaultPath(prefs);
    const char* argv[] = {"lanternwing", "--headless"};
    BootGame(CommandLine::Parse(2, argv));
    ASSERT_TRUE(RunUntil([&] { return LoadedNames() == Expected("04_Home"); })) << Joined();
    auto& user = Get<UserState>();
    EXPECT_FALSE(log->Contains("Creating new user"));
    // The parent's boot counted one start and this boot adds the second; a lost store would give
    // 1.
    EXPECT_EQ(user.gameStarts, 2);
    ASSERT_TRUE(user.currentLevel);
    EXPECT_EQ(user.currentLevel->id, "w01_02");
    // FindLevel returns a pointer that may be null, so the ASSERT stops the test before the lines
    // below dereference it.
    ASSERT_NE(user.progress.FindLevel("w01_02"), nullptr);
    EXPECT_TRUE(user.progress.FindLevel("w01_02")->started);
    EXPECT_TRUE(user.progress.FindLevel("w01_02")->finished);
    ASSERT_NE(user.progress.FindLevel("w01_03"), nullptr);
    EXPECT_TRUE(user.progress.FindLevel("w01_03")->unlocked);
    EXPECT_TRUE(log->Contains("[TrackFunnelStep] Ignoring step=[AppStart, 0] -> already tracked"));
    EXPECT_EQ(PreferenceStore::Default().GetString("KVS_TrackingLastFunnelStep"), "28");
}

TEST_F(BootIntegration, LanguageOptionStandsInForTheDevice) {
    const char* argv[] = {"lanternwing", "--headless", "--lang", "nl"};
    BootGame(CommandLine::Parse(4, argv));
    EXPECT_EQ(Get<UserState>().language, "nl");
    // Looks up a real text, which shows that the Dutch table is in use and not just that the code
    // was stored.
    EXPECT_EQ(Language::Instance().GetText("world.1.name"), "Schemerwoud");
}

// Returns the output with the raw wait status appended, not the exit code: an exit code of 2 reads
// "exit=512", while a normal end reads "exit=0". If popen fails the text stays empty, so a search
// for "exit=0" fails as well.
std::string RunGame(const std::string& args) {
    std::string out;
    std::string command = std::string("'") + LW_GAME_EXE + "' " + args + " 2>&1";
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        out += "\nexit=" + std::to_string(pclose(p));
    }
    return out;
}

// The shipped program, twice on one preference file: the second start is no first run.
TEST_F(BootIntegration, GameProgramBootsHeadlessAndRemembersItsStarts) {
    const std::string prefs = (dir / "game.db").string();
    const std::string args = "--headless --no-render --frames 120 --prefs '" + prefs + "'";
    std::string first = RunGame(args);
    EXPECT_NE(first.find("exit=0"), std::string::npos) << first;
    EXPECT_NE(first.find("[InitUserCommand] Creating new user"), std::string::npos) << first;
    EXPECT_NE(first.find("[TrackFunnelStep] Tracking funnel step=[AppStart, 0]"), std::string::npos) << first;
    // Error lines in the log begin with "E [", so a clean first start must contain none.
    EXPECT_EQ(first.find("E ["), std::string::npos) << first;
    std::string second = RunGame(args);
    EXPECT_EQ(second.find("Creating new user"), std::string::npos) << second;
    EXPECT_NE(second.find("[TrackFunnelStep] Ignoring step=[AppStart, 0] -> already tracked"), std::string::npos)
        << second;

    // Opened here only after both game processes have ended. Text that is not JSON makes parse
    // throw, which fails the test; the count of 2 is one for each start.
    PreferenceStore::SetDefaultPath(prefs);
    auto stored = nlohmann::json::parse(PreferenceStore::Default().GetString("KVS_user_state"));
    EXPECT_EQ(stored["gameStarts"], 2);
    EXPECT_EQ(stored["language"], "en");
}

} // namespace
} // namespace lw
