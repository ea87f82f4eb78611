// The start-up sequence, the funnel and the user state's first and later runs.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "engine/platform/AppInfo.h"
#include "engine/platform/PreferenceStore.h"
#include "game/state/Game.h"
#include "game/state/UserState.h"
#include "game/ui/UIScreenId.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

// Starts the application on prepared preference data and checks what start-up makes of it: the log
// lines and their order, the user state, the light settings and the text written back. Most cases
// store a user state first and then start the context, because start-up reads the store once and
// counts the new start on top. Restart replaces the engine and the global state but leaves the
// preference store alone, so a second run finds what the first one saved. Tests that loop over
// cases therefore overwrite or delete the keys they depend on.
class StartupTest : public test::AppFixture {
protected:
    /// Ends the current run (context and registry) so the next StartContext is a new process start.
    void Restart() {
        // The engine is destroyed before the global state is reset, so its teardown does not run
        // against state that is already gone.
        engine.reset();
        ResetProcessState();
        Time::Reset();
        EngineSettings s;
        s.headless = true;
        s.render = false;
        engine = std::make_unique<Engine>(s);
    }
    PreferenceStore& Store() { return PreferenceStore::Default(); }
    // A missing key gives nullopt, so a test can tell it from a damaged entry, on which parse
    // throws.
    std::optional<nlohmann::json> StoredUser() {
        if (!Store().HasKey("KVS_user_state")) return std::nullopt;
        return nlohmann::json::parse(Store().GetString("KVS_user_state"));
    }
};

TEST_F(StartupTest, InitialisationRunsConfigurationThenUserThenLanguageThenFunnel) {
    StartContext();
    const std::vector<const char*> order = {
        "[StartCommand::Execute] Starting ...",
        "[InitConfigCommand] Init Config",
        "[InitWorldConfigCommand] Init Config",
        "[WorldConfigService::LoadConfigFiles] Loading configuration file with id=world",
        "[InitUserCommand] Initializing user",
        "[InitLanguagesCommand] Initializing languages ...",
        "[TrackFunnelStep] Tracking funnel step=[AppStart, 0]",
    };
    // Starting at -1 lets the first line stand at index 0, while a line that is not found fails,
    // since its index is negative.
    int last = -1;
    for (const char* line : order) {
        int at = LineOf(line);
        EXPECT_GT(at, last) << line;
        last = at;
    }
    EXPECT_FALSE(log->Contains(LogLevel::Error, "Failed to"));
}

TEST_F(StartupTest, FirstRunCreatesUserAndTracksAppStartOnce) {
    StartContext();
    // The new user is saved at once with 0 starts; the language change saves again with the start counted.
    const int created = LineOf("[InitUserCommand] Creating new user");
    ASSERT_GE(created, 0);
    // Looks at the very next log line, so any message logged between creating the user and saving
    // it would break this check.
    EXPECT_EQ(log->Lines()[static_cast<size_t>(created) + 1].text,
              "[StorageService::Save] Saving data with key = KVS_user_state");
    auto stored = StoredUser();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["gameStarts"], 1);
    EXPECT_NE((*stored)["gameStartedTimestamp"], "01/01/0001 00:00:00");
    EXPECT_EQ(Get<UserState>().gameStarts, 1);
    // AppStart is step 0, and the store keeps the number of the last tracked step as text.
    EXPECT_EQ(Store().GetString("KVS_TrackingLastFunnelStep"), "0");
    EXPECT_EQ(Get<UserState>().language, "en");

    // The start count reaches the store with the next save; the second start ignores AppStart.
    Context().Dispatch(EventId::SAVE_USER_STATE);
    Restart();
    // Without this the messages of the first run would still be there, and the check for a new
    // user would find them.
    log->Clear();
    StartContext();
    EXPECT_FALSE(log->Contains("[InitUserCommand] Creating new user"));
    EXPECT_EQ(Get<UserState>().gameStarts, 2);
    EXPECT_TRUE(log->Contains("[TrackFunnelStep] Ignoring step=[AppStart, 0] -> already tracked"));
}

// A step is tracked only if its number is higher than the stored one: 28 after 18 passes, 18 and
// 11 do not. Text that is not wholly a number counts as nothing stored. With 12x, reading just the
// leading 12 would have blocked step 10, yet it is tracked.
TEST_F(StartupTest, FunnelTracksOnlySteps) {
    struct Case {
        const char* stored; // null: nothing stored
        int step;
        bool tracked;
        const char* after;
    };
    const Case cases[] = {
        {nullptr, 0, true, "0"}, {"-1", 0, true, "0"},  {"18", 18, false, "18"}, {"18", 11, false, "18"},
        {"18", 28, true, "28"},  {"abc", 0, true, "0"}, {"12x", 10, true, "10"}, {"", 10, true, "10"},
    };
    // One context serves all cases, which works because the last step is read from the store at
    // every event and not remembered.
    GameContext& ctx = StartContext();
    for (const Case& c : cases) {
        if (c.stored)
            Store().SetString("KVS_TrackingLastFunnelStep", c.stored);
        else
            Store().DeleteKey("KVS_TrackingLastFunnelStep");
        log->Clear();
        ctx.Dispatch(EventId::TRACK_FUNNEL_STEP, FunnelStep{"Step", c.step});
        EXPECT_EQ(log->Contains("[TrackFunnelStep] Tracking funnel step=[Step, " + std::to_string(c.step) + "]"),
                  c.tracked)
            << (c.stored ? c.stored : "(none)") << " " << c.step;
        EXPECT_EQ(Store().GetString("KVS_TrackingLastFunnelStep"), c.after);
    }
}

TEST_F(StartupTest, EveryFifthStartAsksForTheRatingPrompt) {
    // The start adds one, so the runs count as 4, 5, 6 and 10, and the prompt is due on 5 and 10.
    for (int before : {3, 4, 5, 9}) {
        UserState s;
        s.gameStarts = before;
        Store().SetString("KVS_user_state", s.ToJson());
        // Removes the mark an earlier round may have left; otherwise the run after a prompt would
        // seem to have asked as well.
        Store().DeleteKey("Rating_appVersionReviewed");
        Restart();
        StartContext();
        const bool prompt = (before + 1) % 5 == 0;
        EXPECT_EQ(Store().HasKey("Rating_appVersionReviewed"), prompt) << before + 1;
        if (prompt) {
            EXPECT_EQ(Store().GetString("Rating_appVersionReviewed"), AppInfo::Version());
        }
        EXPECT_EQ(Get<UserState>().gameStarts, before + 1);
    }
}

TEST_F(StartupTest, RatingRequestIsDispatchedAsAScreenList) {
    UserState s;
    s.gameStarts = 4;
    Store().SetString("KVS_user_state", s.ToJson());
    // The context is built by hand here, because the listener has to be in place before Start
    // dispatches the request.
    GameContext ctx(nullptr, false);
    std::vector<UIScreenId> shown;
    ctx.AddListener(EventId::UI_SCREENS_SHOW, [&](const GameEvent& e) {
        // A payload of another type leaves the list empty, and the comparison below fails.
        if (auto* ids = e.Data<std::vector<UIScreenId>>()) shown = *ids;
    });
    ctx.Start();
    EXPECT_EQ(shown, std::vector<UIScreenId>{UIScreenId::RateUs});
}

TEST_F(StartupTest, LightDurationFollowsTheStoredDifficulty) {
    struct Case {
        int difficulty;
        float light;
        bool explorer;
    };
    // The numbers are the stored values of the enum: 0 is Default with a light of 14, 1 Easy with
    // 18, 2 Hard with 10. 3 is Explorer, which shares Default's 14 and differs only in its mode.
    for (const Case& c : {Case{0, 14, false}, Case{1, 18, false}, Case{2, 10, false}, Case{3, 14, true}}) {
        UserState s;
        s.difficulty = static_cast<Difficulty>(c.difficulty);
        Store().SetString("KVS_user_state", s.ToJson());
        Restart();
        StartContext();
        EXPECT_FLOAT_EQ(Get<Game>().lightDuration, c.light) << c.difficulty;
        EXPECT_EQ(Get<Game>().explorerMode, c.explorer) << c.difficulty;
    }
}

TEST_F(StartupTest, UnparsableStoredStateIsKeptAsABackupAndReplacedByANewUser) {
    // Cut off in the middle, so no member can be recovered. The count ends at 1 and not at 7 + 1 =
    // 8, because a new user takes over.
    const std::string damaged = "{\"gameStarts\": 7, \"progress\": ";
    Store().SetString("KVS_user_state", damaged);
    StartContext();
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[InitUserCommand] Failed to parse userState ("));
    EXPECT_TRUE(log->Contains("[InitUserCommand] Creating new user"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "under key KVS_user_state_backup"));
    EXPECT_EQ(Store().GetString("KVS_user_state_backup"), damaged);
    auto stored = StoredUser();
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["gameStarts"], 1);
    EXPECT_EQ(Get<UserState>().gameStarts, 1);
}

// One damaged member takes its default; every other member, the progress above all, survives, and the
// original text is kept under the backup key before anything replaces it.
TEST_F(StartupTest, AWrongTypedMemberTakesItsDefaultAndTheRestSurvives) {
    struct Case {
        const char* member;
        const char* damaged; // replaces the member's value in a good record
        // Checked after start-up has finished, so it sees the default with the start already
        // counted: a rejected gameStarts falls back to 0 and reads 1.
        std::function<void(const UserState&)> check;
    };
    // Damage comes as a wrong type and also as a value out of range, such as 1e40, which is a
    // valid number but no int. A bad path drops the whole currentLevel, while progressMarker loses
    // just the entry that is not a string.
    const Case cases[] = {
        {"musicActive", "1", [](const UserState& u) { EXPECT_TRUE(u.musicActive); }},
        {"gameStarts", "\"5\"", [](const UserState& u) { EXPECT_EQ(u.gameStarts, 1); }},
        {"gameStarts", "1e40", [](const UserState& u) { EXPECT_EQ(u.gameStarts, 1); }},
        {"gameStarts", "-3", [](const UserState& u) { EXPECT_EQ(u.gameStarts, 1); }},
        {"gameStartedTimestamp", "\"2026-07-03\"",
         [](const UserState& u) { EXPECT_EQ(u.gameStartedTimestamp, LocalDateTime::Min()); }},
        {"difficulty", "\"Hard\"", [](const UserState& u) { EXPECT_EQ(u.difficulty, Difficulty::Default); }},
        {"language", "[\"de\"]", [](const UserState& u) { EXPECT_NE(u.language, std::optional<std::string>()); }},
        {"currentLevel", "{\"id\": \"w01_02\", \"path\": \"../../etc/passwd\"}",
         [](const UserState& u) { EXPECT_FALSE(u.currentLevel); }},
        {"progressMarker", "[1, \"prhmvst\"]",
         [](const UserState& u) { EXPECT_EQ(u.progressMarker, std::vector<std::string>{"prhmvst"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.damaged);
        // The good record carries recognisable values, such as popupAt 4 where a fresh state has
        // 0, so a silent fall back to a new user would show.
        UserState good;
        good.sfxActive = false;
        good.popupAt = 4;
        good.progress.GetLevel("w01_01").finished = true;
        good.progress.GetLevel("w01_01").specialWispsCollected = {"s1"};
        good.progress.GetLevel("w01_02").unlocked = true;
        // The ordered variant keeps the members in their written order, so only the damaged value
        // differs from what the game itself would store.
        nlohmann::ordered_json record = nlohmann::ordered_json::parse(good.ToJson());
        record[c.member] = nlohmann::ordered_json::parse(c.damaged);
        const std::string text = record.dump();
        // Also removes the backup of the previous case, so the one found below must come from this
        // run.
        Store().DeleteAll();
        Store().SetString("KVS_user_state", text);
        Restart();
        log->Clear();
        StartContext();
        const UserState& user = Get<UserState>();
        EXPECT_TRUE(log->Contains(LogLevel::Warning, std::string("[InitUserCommand] Stored userState: ") + c.member));
        EXPECT_FALSE(log->Contains("Creating new user"));
        EXPECT_EQ(Store().GetString("KVS_user_state_backup"), text);
        c.check(user);
        EXPECT_FALSE(user.sfxActive);
        EXPECT_EQ(user.popupAt, 4);
        // Asserted rather than expected, because the next lines dereference the pointer.
        ASSERT_NE(user.progress.FindLevel("w01_01"), nullptr);
        EXPECT_TRUE(user.progress.FindLevel("w01_01")->finished);
        EXPECT_EQ(user.progress.FindLevel("w01_01")->specialWispsCollected, std::vector<std::string>{"s1"});
        ASSERT_NE(user.progress.FindLevel("w01_02"), nullptr);
        EXPECT_TRUE(user.progress.FindLevel("w01_02")->unlocked);
    }
}

TEST_F(StartupTest, TheStartCounterStopsAtItsLargestValue) {
    UserState s;
    // Adding one to the largest int would overflow, which is undefined, so the count has to stay
    // where it is. The value is still valid, and no backup is made.
    s.gameStarts = std::numeric_limits<int>::max();
    Store().SetString("KVS_user_state", s.ToJson());
    StartContext();
    EXPECT_EQ(Get<UserState>().gameStarts, std::numeric_limits<int>::max());
    EXPECT_FALSE(Store().HasKey("KVS_user_state_backup"));
    // The stored text is logged by its size, never in full.
    EXPECT_TRUE(log->Contains("[InitUserCommand] userDataString=" + std::to_string(s.ToJson().size()) + " bytes"));
    EXPECT_FALSE(log->Contains("\"gameStarts\""));
}

TEST_F(StartupTest, EmptyStoredStateUsesDefaultsWithoutANewUser) {
    Store().SetString("KVS_user_state", "");
    StartContext();
    EXPECT_FALSE(log->Contains("Creating new user"));
    EXPECT_FALSE(log->Contains(LogLevel::Error, "Failed to parse"));
    EXPECT_EQ(Get<UserState>().gameStarts, 1);
    // The timestamp stays at its minimum, whereas a newly created user is given a real one.
    EXPECT_EQ(Get<UserState>().gameStartedTimestamp, LocalDateTime::Min());
}

TEST_F(StartupTest, ResetDeletesEverythingAndQuits) {
    GameContext& ctx = StartContext();
    // This key is not part of the user state, so its removal shows that the reset clears the whole
    // store and not just the game's own entries.
    Store().SetString("Google Play Services", "true");
    ctx.Dispatch(EventId::RESET_USER);
    EXPECT_FALSE(Store().HasKey("KVS_user_state"));
    EXPECT_FALSE(Store().HasKey("KVS_TrackingLastFunnelStep"));
    EXPECT_FALSE(Store().HasKey("Google Play Services"));
    EXPECT_TRUE(engine->QuitRequested());
}

} // namespace
} // namespace lw
