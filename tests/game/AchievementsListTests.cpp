// The achievements list: one row per achievement of the game, earned ones marked whether the game service
// has them or they wait in the queue for a sign-in; the names come translated.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ServiceInterfaces.h"
#include "game/services/AchievementCatalog.h"
#include "game/services/AchievementsService.h"
#include "game/ui/AchievementsMediator.h"
#include "game/ui/AchievementsView.h"
#include "game/state/UIState.h"
#include "tests/game/AppFixture.h"

namespace lw::test {
namespace {

class AchievementsListTest : public AppFixture {};

TEST_F(AchievementsListTest, RowsShowEveryAchievementAndWhatIsEarned) {
    BootToHome();
    auto& achievements = Get<AchievementsService>();
    // Earned while signed out: waiting in the queue, but earned all the same.
    achievements.UnlockAchievement("lw_world_1");
    achievements.UnlockAchievement("lw_collect_1");

    Scene& scene = engine->CreateScene("ListTest");
    Object& root = engine->CreateObject("Achievements", nullptr, &scene);
    root.SetActive(false);
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
    Object& content = engine->CreateObject("Content", &root.GetTransform(), &scene);
    content.AddComponent<RectTransform>().Stretch();
    content.AddComponent<CanvasGroup>();
    auto& fader = content.AddComponent<FadeableCanvasGroup>();
    Object& list = engine->CreateObject("List", &content.GetTransform(), &scene);
    list.AddComponent<RectTransform>().Stretch();
    auto& view = root.AddComponent<AchievementsView>();
    view.content = &fader;
    view.list = &list;
    root.SetActive(true);

    ASSERT_EQ(view.Rows().size(), AchievementCatalog().size());
    Context().Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Achievements});
    Frames(40);
    auto* mediator = static_cast<AchievementsMediator*>(Context().MediatorOf(view));
    EXPECT_EQ(mediator->state(), UIScreenMediator::State::Shown);
    int earned = 0;
    for (const auto& row : view.Rows()) {
        earned += row.earned;
        EXPECT_EQ(row.earned, row.serviceId == "lw_world_1" || row.serviceId == "lw_collect_1") << row.serviceId;
        EXPECT_EQ(row.doneMark->ActiveSelf(), row.earned);
    }
    EXPECT_EQ(earned, 2);
    Text* firstName = view.Rows()[0].object->GetComponentInChildren<Text>(true);
    ASSERT_NE(firstName, nullptr);
    EXPECT_EQ(firstName->text, "Forest Friend");

    // Signed in, the queue goes out to the service; the list still shows them earned.
    achievements.LogIn(nullptr);
    EXPECT_TRUE(achievements.reportingQueue.empty());
    mediator->Refresh();
    EXPECT_TRUE(view.Rows()[0].earned);

    // The back key closes the list.
    Get<UIState>().PopBackButtonAction()();
    Frames(40);
    EXPECT_EQ(mediator->state(), UIScreenMediator::State::Hidden);
}

} // namespace
} // namespace lw::test
