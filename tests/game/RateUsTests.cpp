// The rating dialogue on the real context: like → rate or support, each link only after the parental gate,
// each answer closing the dialogue; presses while it fades in are ignored.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/platform/AppInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/FadeableCanvasGroup.h"
#include "game/ui/RateUsMediator.h"
#include "game/ui/RateUsView.h"
#include "tests/game/AnsweredGate.h"
#include "tests/game/AppFixture.h"

namespace lw::test {
namespace {

// The dialogue is built by hand in a scene of its own, with a gate that the test answers itself.
// Tests raise the buttons' click events, step frames for the fades and read the mediator's state,
// the active popup and the links opened.
class RateUsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        BootToHome();
        Scene& scene = engine->CreateScene("RateUsTest");
        Object& root = engine->CreateObject("RateUs", nullptr, &scene);
        // Kept inactive while it is put together, so the view does not come alive before its
        // popups, buttons and gate are assigned. It is switched on only after the last field is
        // set.
        root.SetActive(false);
        root.AddComponent<Canvas>();
        root.AddComponent<RectTransform>();
        // Returns a reference to a component that belongs to the created object, so its address
        // can be kept in the fixture and the view.
        auto group = [&](const char* name, Object& parent) -> FadeableCanvasGroup& {
            Object& o = engine->CreateObject(name, &parent.GetTransform(), &scene);
            o.AddComponent<RectTransform>();
            o.AddComponent<CanvasGroup>();
            return o.AddComponent<FadeableCanvasGroup>();
        };
        auto button = [&](const char* name, FadeableCanvasGroup& parent) -> Button& {
            Object& o = engine->CreateObject(name, &parent.GetTransform(), &scene);
            o.AddComponent<RectTransform>();
            return o.AddComponent<Button>();
        };
        FadeableCanvasGroup& content = group("Content", root);
        like = &group("Like", content.GetObject());
        rate = &group("Rate", content.GetObject());
        support = &group("Support", content.GetObject());
        Object& gateObject = engine->CreateObject("Gate", &root.GetTransform(), &scene);
        // Stands in for the real gate: it counts how often it was shown and waits until the test
        // calls Pass or Fail.
        gate = &gateObject.AddComponent<AnsweredGate>();
        view = &root.AddComponent<RateUsView>();
        view->content = &content;
        view->likeUsPopup = like;
        view->rateUsPopup = rate;
        view->supportPopup = support;
        view->parentGate = gate;
        view->likeYesButton = &button("LikeYes", *like);
        view->likeNoButton = &button("LikeNo", *like);
        view->rateYesButton = &button("RateYes", *rate);
        view->rateNoButton = &button("RateNo", *rate);
        view->supportYesButton = &button("SupportYes", *support);
        view->supportNoButton = &button("SupportNo", *support);
        root.SetActive(true);
        // Asked for only after activation. The cast does not check the type, and the assertion
        // catches just a missing mediator.
        mediator = static_cast<RateUsMediator*>(Context().MediatorOf(*view));
        ASSERT_NE(mediator, nullptr);
    }
    // 75 frames, 1.25 s, let the fade-in finish, since presses before that are ignored. A failed
    // assertion here leaves only this helper, not the test that called it.
    void Open() {
        Context().Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::RateUs});
        Frames(75);
        ASSERT_EQ(mediator->state(), UIScreenMediator::State::Shown);
        ASSERT_EQ(view->currentActive, like);
    }

    // None of these own anything: the objects belong to the engine, and the pointers are set anew
    // in SetUp for each test.
    RateUsView* view = nullptr;
    RateUsMediator* mediator = nullptr;
    FadeableCanvasGroup *like = nullptr, *rate = nullptr, *support = nullptr;
    AnsweredGate* gate = nullptr;
};

TEST_F(RateUsTest, RatingOpensTheStorePageOnlyAfterTheGateAndCloses) {
    Open();
    view->likeYesButton->onClick.Raise();
    // 40 frames, about 0.67 s, give the swap from one popup to the next time to finish.
    Frames(40);
    ASSERT_EQ(view->currentActive, rate);
    EXPECT_TRUE(rate->GetObject().ActiveSelf());
    EXPECT_FALSE(like->GetObject().ActiveSelf());

    view->rateYesButton->onClick.Raise();
    EXPECT_EQ(gate->shown, 1);
    gate->Fail();
    Frames(40);
    EXPECT_TRUE(openedLinks.empty());
    EXPECT_EQ(view->currentActive, rate) << "a failed gate leaves the popup up";

    // The same button is pressed again after the failure, which shows that a failed gate does not
    // use up the answer.
    view->rateYesButton->onClick.Raise();
    gate->Pass();
    // Checked without stepping a frame: the link opens inside Pass, and the dialogue fades out
    // afterwards.
    ASSERT_EQ(openedLinks.size(), 1u);
    EXPECT_EQ(openedLinks[0], "https://store.example/app/" + std::string(AppInfo::PackageId()));
    Frames(75);
    EXPECT_EQ(mediator->state(), UIScreenMediator::State::Hidden);
    EXPECT_FALSE(view->content->GetObject().ActiveSelf());
}

TEST_F(RateUsTest, SupportAndRefusalsEachCloseTheDialogue) {
    Open();
    view->likeNoButton->onClick.Raise();
    Frames(40);
    ASSERT_EQ(view->currentActive, support);
    view->supportYesButton->onClick.Raise();
    gate->Pass();
    ASSERT_EQ(openedLinks.size(), 1u);
    EXPECT_EQ(openedLinks[0], "https://quillmoor.example/help/");
    Frames(75);
    EXPECT_EQ(mediator->state(), UIScreenMediator::State::Hidden);

    // Opening again in the same test shows that the dialogue starts over with the like popup,
    // although it was last closed from support.
    Open();
    view->likeYesButton->onClick.Raise();
    Frames(40);
    view->rateNoButton->onClick.Raise();
    Frames(75);
    EXPECT_EQ(mediator->state(), UIScreenMediator::State::Hidden);
    EXPECT_EQ(openedLinks.size(), 1u);
    // Both counts still stem from the first round: a refusal neither shows the gate nor opens a
    // link.
    EXPECT_EQ(gate->shown, 1);
}

TEST_F(RateUsTest, PressesWhileFadingInAreIgnored) {
    // Dispatched directly, because Open would wait until the dialogue is fully shown. After 10
    // frames, a sixth of a second, it is still fading in.
    Context().Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::RateUs});
    Frames(10);
    ASSERT_EQ(mediator->state(), UIScreenMediator::State::Showing);
    view->likeYesButton->onClick.Raise();
    // Long enough for the fade-in and a popup swap, so a press that was merely postponed would
    // have brought up the rate popup by now.
    Frames(80);
    EXPECT_EQ(view->currentActive, like);
    EXPECT_FALSE(rate->GetObject().ActiveSelf());
}

} // namespace
} // namespace lw::test
