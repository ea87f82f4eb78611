// The progress panel: a newly recorded special (or hidden) wisp slides the panel in with the new item still
// missing, lights it up and slides the panel out again; anything else shows nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameContext.h"
#include "game/gameplay/LevelProgressItem.h"
#include "game/gameplay/LevelProgressMediator.h"
#include "game/gameplay/LevelProgressView.h"
#include "game/state/Game.h"
#include "game/state/UserState.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

constexpr float PANEL_Y = 400;

class LevelProgressTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Scene& boot = NewScene("01_Init");
        // The context needs a component as its root. The LevelProgressItem merely fills that place
        // and belongs to neither row.
        ctx = std::make_unique<GameContext>(
            &engine->CreateObject("Root", nullptr, &boot).AddComponent<LevelProgressItem>(), false);
        ctx->injector.BindSingleton<Game>();
        ctx->injector.BindSingleton<UserState>();
        // Bound before the view is added further down, so that the view gets its mediator. Without
        // one the event would not reach the panel.
        ctx->mediationBinder.Bind<LevelProgressView, LevelProgressMediator>();
        game = &ctx->injector.Get<Game>();
        user = &ctx->injector.Get<UserState>();
        LevelConfig level;
        level.id = "w01_03";
        // The same id that Record writes progress under. With another one the panel would count
        // the wisps of a different level.
        user->currentLevel = level;

        Scene& ui = NewScene("w01_03");
        Object& panel = engine->CreateObject("LevelProgress", nullptr, &ui);
        // The parent is offset by 100, so the container sits at 500 in the world but at 400
        // locally, and mixing up the two would show.
        panel.GetTransform().SetPosition({0, 100, 0});
        container = &engine->CreateObject("Container", &panel.GetTransform(), &ui);
        container->GetTransform().SetLocalPosition({0, PANEL_Y, 0});
        container->SetActive(false);
        view = &panel.AddComponent<LevelProgressView>();
        view->container = container;
        for (int i = 0; i < 3; ++i) {
            view->specialItems.push_back(Item("Special", i));
            view->hiddenItems.push_back(Item("Hidden", i));
        }
    }
    void TearDown() override {
        // The context was built on a component of an engine object, so it goes before the base
        // fixture tears down.
        ctx.reset();
        AppFixture::TearDown();
    }

    // Filled serves both as the active look and as the object that is animated, so a test can
    // follow the lighting by its position. Both looks start active, which Row shows as "*" until
    // the view or a test sets the item.
    LevelProgressItem* Item(const std::string& row, int i) {
        Object& o = engine->CreateObject(row + std::to_string(i), &container->GetTransform());
        o.GetTransform().SetLocalPosition({i * 60.0f, 0, 0});
        auto& item = o.AddComponent<LevelProgressItem>();
        Object& on = engine->CreateObject("Filled", &o.GetTransform());
        Object& off = engine->CreateObject("Empty", &o.GetTransform());
        item.activeItems.push_back(&on);
        item.inactiveItems.push_back(&off);
        item.activeAnimationItem = &on;
        return &item;
    }
    // "A" collected, "-" missing, "*" both looks (lighting up), "?" neither.
    static std::string Row(const std::vector<Ref<LevelProgressItem>>& items) {
        std::string s;
        for (auto& item : items) {
            // Reads each object's own flag, so a row can be checked even while the container
            // around it is hidden.
            const bool on = item->activeItems[0]->ActiveSelf(), off = item->inactiveItems[0]->ActiveSelf();
            s += on && off ? '*' : on ? 'A' : off ? '-' : '?';
        }
        return s;
    }
    // Replaces the collected list instead of adding to it. List and type are both set before the
    // dispatch, because the listeners read them while it runs.
    void Record(CollectedWispType type, std::vector<std::string> collected) {
        user->progress.GetLevel("w01_03").specialWispsCollected = std::move(collected);
        game->lastWispTypeCollected = type;
        ctx->Dispatch(EventId::LEVEL_PROGRESS_UPDATED);
    }
    // Counts 60 frames to a second and rounds to the nearest, so 0.75 gives 45 frames and a small
    // float error cannot cost one.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    float PanelY() const { return container->GetTransform().LocalPosition().y; }
    // The line is logged when an item is lit, so the count tells how often that happened.
    size_t TargetLines() const { return log->Count("targetCollection.Length="); }

    std::unique_ptr<GameContext> ctx;
    Game* game = nullptr;
    UserState* user = nullptr;
    Object* container = nullptr;
    LevelProgressView* view = nullptr;
};

TEST_F(LevelProgressTest, SecondSpecialWispSlidesInLightsTheSecondItemAndSlidesOut) {
    const float worldY = container->GetTransform().Position().y;
    // What counts is the number of ids, not their names: two ids make the second item the new one,
    // although it is called s03. The row of the recorded type holds that item back as "A--", while
    // the other row shows both at once as "AA-".
    Record(CollectedWispType::Special, {"s01", "s03"});
    EXPECT_TRUE(container->ActiveSelf());
    EXPECT_EQ(Row(view->specialItems), "A--");
    EXPECT_EQ(Row(view->hiddenItems), "AA-");
    EXPECT_FLOAT_EQ(PanelY(), PANEL_Y + 55); // starts above and slides down

    // Half of the 1.5 second slide. An out-cubic curve has 0.5 cubed, or 0.125, of the 55 units
    // left, which puts the panel near 407.
    Seconds(0.75f);
    EXPECT_GT(PanelY(), PANEL_Y);
    EXPECT_LT(PanelY(), PANEL_Y + 20); // out-cubic: most of the way after half the time
    // Now at 1.55 seconds, so the slide is over and the lighting has just begun: the filled look
    // is still below its resting place.
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(PanelY(), PANEL_Y);
    EXPECT_TRUE(log->Contains("targetCollection.Length=3 targetAmount=2"));
    EXPECT_EQ(Row(view->specialItems), "A*-");
    Transform& rising = view->specialItems[1]->activeAnimationItem->GetTransform();
    EXPECT_LT(rising.LocalPosition().y, 0);

    Seconds(0.55f);
    EXPECT_FLOAT_EQ(rising.LocalPosition().y, 0);
    EXPECT_EQ(Row(view->specialItems), "AA-");
    // Reaches 4.1 seconds, just past the 4.0 at which in, lighting and hold are over.
    Seconds(2.0f);
    EXPECT_TRUE(container->ActiveSelf());
    EXPECT_GT(PanelY(), PANEL_Y); // sliding out
    Seconds(1.6f);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_FLOAT_EQ(container->GetTransform().Position().y, worldY);
    EXPECT_EQ(TargetLines(), 1u);
}

TEST_F(LevelProgressTest, WhatEachRecordShows) {
    struct Case {
        const char* name;
        CollectedWispType type;
        std::vector<std::string> collected;
        bool shows;
        const char* special; // rows as they slide in
        const char* hidden;
        int lit; // item lit on the row of the type, -1 for none
    };
    // In the last row four ids meet three items. Both rows are full and there is no fourth item to
    // light, hence -1.
    const Case cases[] = {
        {"standard wisp", CollectedWispType::Standard, {"s01"}, false, "---", "---", -1},
        {"no wisp", CollectedWispType::None, {"s01"}, false, "---", "---", -1},
        {"first special", CollectedWispType::Special, {"s02"}, true, "---", "A--", 0},
        {"hidden wisp", CollectedWispType::Hidden, {"s01", "s02"}, true, "AA-", "A--", 1},
        {"more than the row holds", CollectedWispType::Special, {"a", "b", "c", "d"}, true, "AAA", "AAA", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        // Standard and None leave the rows alone, so without this they would show what the
        // previous case, or the setup, left there.
        for (auto& item : view->specialItems)
            item->SetInactive();
        for (auto& item : view->hiddenItems)
            item->SetInactive();
        Record(c.type, c.collected);
        EXPECT_EQ(container->ActiveSelf(), c.shows);
        EXPECT_EQ(Row(view->specialItems), c.special);
        EXPECT_EQ(Row(view->hiddenItems), c.hidden);
        // Stops between 1.5 and 2.0 seconds, the half second in which the new item shows both
        // looks.
        Seconds(1.6f);
        EXPECT_EQ(TargetLines(), c.lit >= 0 ? 1u : 0u);
        if (c.lit >= 0) {
            auto& row = c.type == CollectedWispType::Hidden ? view->hiddenItems : view->specialItems;
            EXPECT_EQ(Row(row)[c.lit], '*');
        }
        // Without an item to light the panel goes straight out again: gone after 3 seconds in all.
        Seconds(1.6f);
        if (c.shows && c.lit < 0) {
            EXPECT_FALSE(container->ActiveSelf());
        }
        // Brings the total to 6.2 seconds, past the 5.5 of a full run, so the next case starts
        // with a hidden panel.
        Seconds(3.0f);
        EXPECT_FALSE(container->ActiveSelf());
        EXPECT_FLOAT_EQ(PanelY(), PANEL_Y);
    }
}

TEST_F(LevelProgressTest, OnFinishedComesWhenThePanelIsGone) {
    struct Case {
        CollectedWispType type;
        int amount;
        float seconds; // in 1.5 + light 0.5 + hold 2 + out 1.5, or in 1.5 + wait 3 + out 1.5
    };
    const Case cases[] = {{CollectedWispType::Special, 2, 5.5f}, {CollectedWispType::None, 2, 6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        int finished = 0;
        // Calls the view directly, past the mediator. That is why None shows a panel here, though
        // a recorded None shows nothing.
        view->ShowProgress(c.amount, c.amount, c.type, [&] { ++finished; });
        // Looks 0.1 seconds to either side of the expected end, so for 5.5 the callback must be
        // absent at 5.4 and have come exactly once at 5.6.
        Seconds(c.seconds - 0.1f);
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(container->ActiveSelf());
        Seconds(0.2f);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(container->ActiveSelf());
    }
}

TEST_F(LevelProgressTest, NothingToLightWhenTheLevelIsUnknown) {
    user->currentLevel.reset();
    game->lastWispTypeCollected = CollectedWispType::Special;
    ctx->Dispatch(EventId::LEVEL_PROGRESS_UPDATED);
    EXPECT_TRUE(container->ActiveSelf());
    // The items started with both looks active, so "---" shows that the rows were really set, to
    // zero wisps.
    EXPECT_EQ(Row(view->specialItems), "---");
    Seconds(3.2f);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_EQ(TargetLines(), 0u);
    // Asking for the progress of an unknown level must not leave an entry called dummy in the
    // saved state.
    EXPECT_EQ(user->progress.FindLevel("dummy"), nullptr);
}

TEST_F(LevelProgressTest, TemplatePanelLightsItsFirstSpecialItem) {
    Object* panel = engine->Instantiate("Prefabs/Level/LevelProgress");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(log->Contains(LogLevel::Error, ""));
    auto* templateView = panel->GetComponent<LevelProgressView>();
    ASSERT_NE(templateView, nullptr);
    ASSERT_NE(ctx->MediatorOf(*templateView), nullptr);
    ASSERT_EQ(templateView->specialItems.size(), 3u);
    ASSERT_EQ(templateView->hiddenItems.size(), 1u);
    Object* panelContainer = templateView->container.Get();
    ASSERT_NE(panelContainer, nullptr);
    EXPECT_FALSE(panelContainer->ActiveSelf());

    engine->Destroy(view->GetObject()); // only the template's panel listens now
    // Lets the destruction take effect before the record. From here on the fixture's view and
    // container are gone, and the checks use the template's own container.
    Frames(1);
    Record(CollectedWispType::Special, {"s02"});
    EXPECT_TRUE(panelContainer->ActiveSelf());
    EXPECT_EQ(Row(templateView->specialItems), "---");
    Seconds(1.6f);
    EXPECT_EQ(Row(templateView->specialItems), "*--");
    Seconds(0.6f);
    EXPECT_EQ(Row(templateView->specialItems), "A--");
    Seconds(4);
    EXPECT_FALSE(panelContainer->ActiveSelf());
}

TEST_F(LevelProgressTest, UiPanelSlidesByItsAnchoredPosition) {
    auto& rect = container->AddComponent<RectTransform>();
    rect.anchoredPosition = {0, -80};
    Record(CollectedWispType::Special, {"s01"});
    // The same 55 units as without a RectTransform, now added to the anchored position: the slide
    // starts at -25 and ends at -80.
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -80 + 55);
    Seconds(1.55f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -80);
    // Reaches 4.15 seconds, shortly after the slide out has begun.
    Seconds(2.6f);
    EXPECT_GT(rect.anchoredPosition.y, -80);
    Seconds(1.5f);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -80);
    EXPECT_FLOAT_EQ(PanelY(), PANEL_Y); // the transform itself never moved
}

} // namespace
} // namespace lw
