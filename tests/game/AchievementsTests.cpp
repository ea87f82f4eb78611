// Achievements: the reporting queue kept across runs and replayed after sign-in, on the local game service and
// on a scripted one that can refuse reports; the unlock toast.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/PreferenceStore.h"
#include "game/services/AchievementsService.h"

namespace lw {
namespace {

// A game service whose answers the test decides: sign-in and each report succeed unless told otherwise.
class ScriptedGameService final : public IGameService {
public:
    void Activate() override {}
    // Answers before it returns, so a test can check the outcome of LogIn on the next line without
    // waiting.
    void Authenticate(std::function<void(bool)> done) override {
        authenticated = acceptSignIn;
        done(acceptSignIn);
    }
    void SignOut() override { authenticated = false; }
    bool IsAuthenticated() const override { return authenticated; }
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override {
        // Noted before the answer is decided: reports lists each attempt, refused ones included,
        // while accepted lists those that succeeded.
        reports.push_back(id);
        // An achievement is reported as complete, without partial progress.
        EXPECT_EQ(percent, 100.0);
        const bool ok = refuse.count(id) == 0;
        if (ok) accepted.push_back(id);
        done(ok);
    }
    void SetPopupPosition(GameServicePopupPosition p) override { position = p; }

    bool acceptSignIn = true;
    bool authenticated = false;
    // Ids whose reports fail. A test may change the set between calls to make a refused id
    // acceptable later.
    std::set<std::string> refuse;
    std::vector<std::string> reports, accepted;
    // Starts at Top so that a later Bottom can only come from a SetPopupPosition call.
    GameServicePopupPosition position = GameServicePopupPosition::Top;
};

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so the tests of this fixture do not read
        // each other's stored values.
        _dir = std::filesystem::temp_directory_path() /
               ("lw-achievements-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run would bring its stored queue and sign-in flag into this
        // test.
        std::filesystem::remove_all(_dir);
        Reopen();
        log = std::make_shared<CaptureSink>();
        Log::AddSink(log);
        Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        Log::RemoveSink(log);
        Log::SetStderrEnabled(true);
        // The store is closed before its folder is deleted, so the database file is not removed
        // under an open store.
        store.reset();
        std::filesystem::remove_all(_dir);
    }
    /// Closes and opens the store again, as a restart of the game does.
    void Reopen() {
        // Released first on purpose: a plain assignment would open the new store while the old one
        // still had the same file open.
        store.reset();
        store = std::make_unique<PreferenceStore>((_dir / "prefs.db").string());
    }
    // Reads the queue from the store and not from the service. A missing key counts as an empty
    // list; a value that is not an array of strings throws and fails the test.
    std::vector<std::string> StoredQueue() {
        return nlohmann::json::parse(store->GetString(AchievementsService::QUEUE_KEY, "[]")).get<std::vector<std::string>>();
    }

    // The fixture owns the store and the services get a bare pointer to it, so a service made
    // before Reopen must not be called afterwards.
    std::unique_ptr<PreferenceStore> store;
    std::shared_ptr<CaptureSink> log;

private:
    std::filesystem::path _dir;
};

TEST_F(AchievementsTest, SignedOutReportsAreQueuedOnceAndStored) {
    auto service = std::make_shared<ScriptedGameService>();
    AchievementsService achievements(service, store.get());
    achievements.Setup();
    achievements.UnlockAchievement("lw_world_1");
    // The repeated unlock must neither add a second entry nor log a second time; the queue keeps
    // the order of first unlocks.
    achievements.UnlockAchievement("lw_world_1");
    achievements.UnlockAchievement("lw_collect_1");
    EXPECT_TRUE(service->reports.empty());
    EXPECT_EQ(achievements.reportingQueue, (std::vector<std::string>{"lw_world_1", "lw_collect_1"}));
    // The stored copy already matches here, with no shutdown step, so a run that ends abruptly
    // keeps its queue.
    EXPECT_EQ(StoredQueue(), achievements.reportingQueue);
    EXPECT_EQ(log->Count("[AchievementService] Adding to reporting queue id=lw_world_1"), 1u);
}

TEST_F(AchievementsTest, SignInReplaysTheQueueInOrderAndRemembersTheSignIn) {
    auto service = std::make_shared<ScriptedGameService>();
    AchievementsService achievements(service, store.get());
    achievements.Setup();
    for (const char* id : {"a", "b", "c"}) achievements.UnlockAchievement(id);
    bool finished = false, success = false;
    // The scripted service answers at once, so both flags are set by the time LogIn returns. Two
    // flags tell a missing answer from a negative one.
    achievements.LogIn([&](bool ok) {
        finished = true;
        success = ok;
    });
    EXPECT_TRUE(finished && success);
    EXPECT_EQ(service->accepted, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(achievements.reportingQueue.empty());
    // The stored queue is emptied too; otherwise the next run would load and report the same three
    // again.
    EXPECT_TRUE(StoredQueue().empty());
    // The flag marks a replay in progress and has to be down again afterwards, here after a full
    // replay and in the refusal test after one cut short.
    EXPECT_FALSE(achievements.isUnlockingUnreportedAchievements);
    EXPECT_EQ(store->GetString(AchievementsService::LOGGED_IN_KEY), "true");
    EXPECT_EQ(service->position, GameServicePopupPosition::Bottom);

    // Signed in, a report goes out at once.
    achievements.UnlockAchievement("d");
    EXPECT_EQ(service->accepted.back(), "d");
    EXPECT_TRUE(log->Contains("[AchievementService] Reporting achievement id=d -> OK"));

    achievements.LogOut();
    // Signing out stores the text "false" and does not leave the earlier "true", which would sign
    // the next run in.
    EXPECT_EQ(store->GetString(AchievementsService::LOGGED_IN_KEY), "false");
    EXPECT_FALSE(achievements.googlePlayLoggedIn);
}

TEST_F(AchievementsTest, RefusedReportsStayQueued) {
    auto service = std::make_shared<ScriptedGameService>();
    AchievementsService achievements(service, store.get());
    achievements.Setup();
    achievements.UnlockAchievement("a");
    achievements.UnlockAchievement("b");
    // Only the first of the two queued ids is refused, which shows whether the replay goes on to b
    // after a failure.
    service->refuse = {"a"};
    achievements.LogIn(nullptr);
    // The replay stops at its first refusal; the entry stays first and nothing after it was tried.
    EXPECT_EQ(service->reports, std::vector<std::string>{"a"});
    EXPECT_EQ(achievements.reportingQueue, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(achievements.isUnlockingUnreportedAchievements);

    // A refused direct report joins the queue; the next accepted one drains it.
    service->refuse = {"c"};
    // Signed in, c is tried directly and not queued first; its refusal puts it behind a and b.
    achievements.UnlockAchievement("c");
    EXPECT_TRUE(log->Contains("[AchievementService] Reporting achievement id=c -> FAILURE"));
    EXPECT_EQ(achievements.reportingQueue, (std::vector<std::string>{"a", "b", "c"}));
    service->refuse.clear();
    achievements.UnlockAchievement("d");
    EXPECT_TRUE(achievements.reportingQueue.empty());
    // d goes out directly and succeeds, and that success starts the replay of a, b and c in queue
    // order, hence d comes first.
    EXPECT_EQ(service->accepted, (std::vector<std::string>{"d", "a", "b", "c"}));

    // A failed sign-in changes nothing stored and still answers.
    achievements.LogOut();
    service->acceptSignIn = false;
    // Starts as true so that only a callback with false can pass the check below.
    bool answer = true;
    achievements.LogIn([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(store->GetString(AchievementsService::LOGGED_IN_KEY), "false");
}

TEST_F(AchievementsTest, BrokenStoredQueueIsDiscardedAtSetUp) {
    // Three ways to be wrong: valid JSON that is no array, text that is no JSON, and an array
    // whose elements are not strings.
    for (const char* text : {"{\"a\":1}", "not json", "[1,2]"}) {
        store->SetString(AchievementsService::QUEUE_KEY, text);
        AchievementsService achievements(std::make_shared<ScriptedGameService>(), store.get());
        achievements.Setup();
        EXPECT_TRUE(achievements.reportingQueue.empty()) << text;
        // The bad value is removed and not just skipped, so the following run does not meet it
        // again.
        EXPECT_FALSE(store->HasKey(AchievementsService::QUEUE_KEY)) << text;
    }
    // The sink is not cleared between the texts, so three broken values give three messages.
    EXPECT_EQ(log->Count("[AchievementsService::LoadReportingQueue] Failed to parse reportingQueue"), 3u);
}

TEST_F(AchievementsTest, EarnedSignedOutSurvivesARestartAndUnlocksOnTheLocalServiceAfterSignIn) {
    {
        // The inner block ends this service before Reopen replaces the store it points to.
        AchievementsService achievements(std::make_shared<LocalGameService>(store.get()), store.get());
        achievements.Setup();
        achievements.UnlockAchievement("lw_world_1");
    }
    Reopen();
    auto local = std::make_shared<LocalGameService>(store.get());
    std::vector<std::string> toasts;
    // Subscribed before LogIn, because the replay inside LogIn is what raises the unlock.
    local->onUnlocked.Subscribe([&](const std::string& id) { toasts.push_back(id); });
    AchievementsService achievements(local, store.get());
    achievements.Setup();
    EXPECT_EQ(achievements.reportingQueue, std::vector<std::string>{"lw_world_1"});
    // Setup loads the queue without reporting it; the unlock has to wait for the sign-in.
    EXPECT_FALSE(local->IsUnlocked("lw_world_1"));
    achievements.LogIn(nullptr);
    EXPECT_TRUE(local->IsUnlocked("lw_world_1"));
    EXPECT_EQ(toasts, std::vector<std::string>{"lw_world_1"});
    // Reporting it again keeps it unlocked without a second toast.
    achievements.UnlockAchievement("lw_world_1");
    EXPECT_EQ(toasts.size(), 1u);

    // The next run signs in silently from the stored flag and still knows the achievement.
    Reopen();
    AchievementsService again(std::make_shared<LocalGameService>(store.get()), store.get());
    again.Setup();
    // No LogIn is called on this service: Setup alone signs in, from the flag the run before
    // stored.
    EXPECT_TRUE(again.googlePlayLoggedIn);
    // A new service object over the same store knows the unlock, so it comes from the stored data
    // and not from memory.
    EXPECT_TRUE(LocalGameService(store.get()).IsUnlocked("lw_world_1"));
}

} // namespace
} // namespace lw

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/state/Language.h"
#include "game/ui/AchievementToast.h"
#include "tests/support/EngineFixture.h"

namespace lw {
namespace {

class AchievementToastTest : public test::EngineFixture {};

TEST_F(AchievementToastTest, ShowsEachUnlockInTurnOnRealTime) {
    // The injected texts make the expected names independent of the game's translation files. The
    // id lw_world_1 finds its name under achievement.world1.name.
    Language::Instance().InjectLanguage("en", {{"achievement.world1.name", "Forest Friend"},
                                               {"achievement.collect1.name", "First Spark"}});
    Language::Instance().SetCurrent("en");
    Scene& scene = NewScene();
    Object& root = engine->CreateObject("Toasts", nullptr, &scene);
    root.AddComponent<Canvas>();
    auto& toast = root.AddComponent<AchievementToast>();
    Frames(1);
    toast.Show("lw_world_1");
    // Both are requested before a frame passes, so the second has to wait its turn and must not
    // replace the first.
    toast.Show("lw_collect_1");
    Time::SetTimeScale(0); // a paused game still shows its toasts
    Frames(30);
    EXPECT_TRUE(toast.Visible());
    EXPECT_EQ(toast.ShownName(), "Forest Friend");
    // The full time of one toast: slide in, stay, slide out.
    const float one = AchievementToast::SHOW_DURATION + 2 * AchievementToast::SLIDE_DURATION;
    // With the 30 frames before, this is half a second past the first toast's end, so the second
    // is up.
    Frames(static_cast<int>(one * 60));
    EXPECT_EQ(toast.ShownName(), "First Spark");
    // The half second already spent and the two extra frames cover what the cast to int cuts off,
    // so the second toast is over as well.
    Frames(static_cast<int>(one * 60) + 2);
    EXPECT_FALSE(toast.Visible());
    // The time scale is global and would leave later tests paused.
    Time::SetTimeScale(1);
}

} // namespace
} // namespace lw
