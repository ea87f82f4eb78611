// The popup count, the back-button stack and the back key's lock on real time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/state/BackButtonService.h"
#include "game/state/UIState.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

// Checks the popup counter and the back-button stack of UIState on a bare object, then the same
// stack behind BackButtonService in a started app. There a key press travels from backKey through
// one engine frame to the service, which pops and runs the newest action unless its half-second
// lock still holds. The app tests need StartContext first, because it brings up the context and
// the service they read.
TEST(UIStateTest, PopupCountNeverGoesBelowZeroAndAlwaysNotifies) {
    UIState ui;
    int notified = 0;
    ui.onPopupStatusChanged.Subscribe([&] { ++notified; });
    ui.RemoveActivePopup();
    EXPECT_EQ(ui.AmountActivePopups(), 0);
    EXPECT_EQ(notified, 1);
    ui.AddActivePopup();
    ui.AddActivePopup();
    EXPECT_TRUE(ui.popupActive());
    ui.RemoveActivePopup();
    ui.RemoveActivePopup();
    EXPECT_FALSE(ui.popupActive());
    // One removal at zero, two adds and two removals make five calls, so the removal that changed
    // nothing counts too.
    EXPECT_EQ(notified, 5);
}

TEST(UIStateTest, BackStackRunsTheNewestAndRemovesById) {
    UIState ui;
    std::vector<std::string> ran;
    ui.AddBackButtonAction("home", [&] { ran.push_back("home"); });
    ui.AddBackButtonAction("settings", [&] { ran.push_back("settings-1"); });
    ui.AddBackButtonAction("pause", [&] { ran.push_back("pause"); });
    ui.AddBackButtonAction("settings", [&] { ran.push_back("settings-2"); });
    // Both entries named settings go, not just the newer one, which leaves home and pause.
    ui.RemoveBackButtonAction("settings");
    ui.RemoveBackButtonAction("unknown");
    EXPECT_EQ(ui.BackButtonActionCount(), 2u);
    ui.PopBackButtonAction()();
    ui.PopBackButtonAction()();
    ui.PopBackButtonAction()(); // empty: does nothing
    EXPECT_EQ(ran, (std::vector<std::string>{"pause", "home"}));
}

class BackButtonTest : public test::AppFixture {};

TEST_F(BackButtonTest, LockRunsOnRealTimeAlsoWhileGameTimeIsFrozen) {
    GameContext& ctx = StartContext();
    auto& ui = ctx.injector.Get<UIState>();
    std::vector<int> ran;
    for (int i = 1; i <= 3; ++i)
        ui.AddBackButtonAction("a", [&ran, i] { ran.push_back(i); });
    // With game time stopped, a lock counted in game time would never open and the third press
    // would fail.
    Time::SetTimeScale(0);

    auto press = [&] {
        backKey = true;
        Frames(1);
        backKey = false;
    };
    press(); // the first press after start is accepted at once
    EXPECT_EQ(ran, std::vector<int>{3});
    Frames(20); // 1/3 s of real time
    press();
    EXPECT_EQ(ran, std::vector<int>{3});
    Frames(10); // now past 0.5 s
    press();
    // The third press comes 32 frames after the first, about 0.53 s at 60 frames a second. Had the
    // refused press restarted the lock, only 11 frames would have passed.
    EXPECT_EQ(ran, (std::vector<int>{3, 2}));
    EXPECT_EQ(log->Count("[BackButtonServiceComponent] Back button pressed"), 2u);
    EXPECT_EQ(log->Count("[BackButtonPressed] Invoking back button action"), 2u);
}

TEST_F(BackButtonTest, PressWithAnEmptyStackOnlyLogs) {
    StartContext();
    backKey = true;
    Frames(1);
    EXPECT_TRUE(log->Contains("[BackButtonPressed] Invoking back button action"));
}

TEST_F(BackButtonTest, ServiceObjectIsCreatedOnceAndSurvivesContentScenes) {
    StartContext();
    auto& service = Get<BackButtonService>();
    auto* component = service.serviceComponent.Get();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetObject().Name(), "Back Button Service");
    EXPECT_EQ(component->GetObject().GetScene()->Name(), "01_Init");
    // A second Setup must keep the component it already has.
    service.Setup();
    EXPECT_EQ(service.serviceComponent.Get(), component);
    EXPECT_EQ(engine->FindObjectsOfType<BackButtonServiceComponent>().size(), 1u);
}

} // namespace
} // namespace lw
