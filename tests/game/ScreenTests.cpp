// The screen state machine, the transition cover's handshake, the apps popup and slide-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/services/QMGateView.h"
#include "game/ui/PanelMove.h"
#include "game/ui/PopupsView.h"
#include "game/ui/SlideInsView.h"
#include "game/ui/UIScreenMediator.h"
#include "game/ui/UITransitionMediator.h"
#include "game/ui/UITransitionView.h"
#include "tests/game/AppFixture.h"

namespace lw {
namespace {

// A screen whose animations end only when the test says so.
class ManualScreenView final : public UIScreenView {
    LW_COMPONENT(ManualScreenView)
public:
    // Recording the call without raising onShown leaves the mediator in Showing, which lets a test
    // place a second request in the middle of an animation.
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
    void CancelCurrentTransition() override { calls.push_back("cancel"); }
    // Calls in the order they arrive. A cancel is recorded before the show or hide it makes room
    // for, so the last entry names the movement now running.
    std::vector<std::string> calls;
};

// Supplies the id and nothing else, so these tests exercise the state machine of UIScreenMediator
// itself.
class SettingsLikeMediator final : public UIScreenMediator {
public:
    UIScreenId screenId() const override { return UIScreenId::Settings; }
};

using State = UIScreenMediator::State;

class ScreenTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ctx = &StartContext();
        // The binding has to exist before the view is added below: the mediator is looked up
        // straight afterwards, with no frame in between.
        ctx->mediationBinder.Bind<ManualScreenView, SettingsLikeMediator>();
        Scene& s = NewScene("Content");
        view = &engine->CreateObject("Screen", nullptr, &s).AddComponent<ManualScreenView>();
        mediator = static_cast<SettingsLikeMediator*>(ctx->MediatorOf(*view));
    }
    // The payload is a list even for a single screen, because the mediator refuses other payload
    // types.
    void Show(UIScreenId id = UIScreenId::Settings) {
        ctx->Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{id});
    }
    void Hide(UIScreenId id = UIScreenId::Settings) {
        ctx->Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{id});
    }

    GameContext* ctx = nullptr;
    ManualScreenView* view = nullptr;
    SettingsLikeMediator* mediator = nullptr;
};

// One mediator walks the whole table, so each row starts from the state the row before it left.
// Inserting or moving a row changes what the later rows test.
TEST_F(ScreenTest, StateMachineFollowsRequestsAndCompletions) {
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(mediator->state(), State::None);
    EXPECT_FALSE(mediator->acceptingInput());

    struct Step {
        const char* action; // show, hide, shown, hidden, other
        State after;
        // The calls are not cleared between rows, so an ignored request still shows the call of an
        // earlier row here.
        const char* viewCall; // call the view saw last, "" for none
    };
    const Step steps[] = {
        {"other", State::None, ""},                                           // another screen's id
        {"show", State::Showing, "show"},   {"show", State::Showing, "show"}, // ignored while showing
        {"hide", State::Hiding, "hide"},                                      // interrupts the show
        {"shown", State::Hiding, "hide"}, // the interrupted show ends late: no effect
        {"hidden", State::Hidden, "hide"},  {"hide", State::Hidden, "hide"}, // ignored when hidden
        {"show", State::Showing, "show"},   {"shown", State::Shown, "show"},
        {"show", State::Shown, "show"},                                       // ignored when shown
        {"hide", State::Hiding, "hide"},    {"show", State::Showing, "show"}, // reverses a running hide
        {"hidden", State::Showing, "show"},
    };
    for (const Step& s : steps) {
        const std::string a = s.action;
        if (a == "show") Show();
        if (a == "hide") Hide();
        // Pause belongs to another screen, so the mediator must stay in None and the view must see
        // no call.
        if (a == "other") Show(UIScreenId::Pause);
        if (a == "shown") view->onShown.Raise();
        if (a == "hidden") view->onHidden.Raise();
        EXPECT_EQ(mediator->state(), s.after) << a;
        // An empty list is read as an empty string, since back() on an empty vector is undefined.
        EXPECT_EQ(view->calls.empty() ? "" : view->calls.back(), std::string(s.viewCall)) << a;
    }
    // Each interruption cancelled the running transition first.
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "cancel"), 2);
}

// The table above compares only the last call, where a repeated show would look the same as an
// ignored one. Here the calls and the log are cleared once the screen is up, so anything found
// afterwards comes from the second request.
TEST_F(ScreenTest, ShowingAShownScreenDoesNothingAtAll) {
    Show();
    view->onShown.Raise();
    EXPECT_TRUE(mediator->acceptingInput());
    view->calls.clear();
    log->Clear();
    Show();
    EXPECT_TRUE(view->calls.empty());
    EXPECT_FALSE(log->Contains("Showing screen"));
}

// None is not treated like Hidden. A hide in Hidden is ignored, but a screen that was never shown
// goes to Hiding and waits for its view to finish.
TEST_F(ScreenTest, NeverShownScreenAcceptsAHide) {
    Hide();
    EXPECT_EQ(mediator->state(), State::Hiding);
}

TEST_F(ScreenTest, ListsMayNameSeveralScreensAndBadPayloadsAreRefused) {
    // The mediator's own id stands second in the list, so the whole list has to be searched and
    // not just its first entry.
    ctx->Dispatch(EventId::UI_SCREENS_SHOW, std::vector<UIScreenId>{UIScreenId::Home, UIScreenId::Settings});
    EXPECT_EQ(mediator->state(), State::Showing);
    EXPECT_TRUE(log->Contains("[UIScreenMediator::OnUIScreensShow] Showing screen with id=Settings"));
    Hide(UIScreenId::Soundtrack);
    EXPECT_EQ(mediator->state(), State::Showing);

    // An event without a payload is passed over silently, while a payload of the wrong type, as in
    // the next dispatch, is logged as an error. Neither changes the state.
    ctx->Dispatch(EventId::UI_SCREENS_HIDE);
    EXPECT_FALSE(log->Contains(LogLevel::Error, "Failed to parse ids"));
    ctx->Dispatch(EventId::UI_SCREENS_HIDE, std::string("Settings"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[UIScreenMediator::WithIdsDo] Failed to parse ids "));
    EXPECT_EQ(mediator->state(), State::Showing);
}

TEST_F(ScreenTest, TeardownRemovesExactlyItsSubscriptions) {
    // This one count serves both checks below, which works only while the show and hide events
    // have equally many listeners before the teardown.
    const size_t before = ctx->dispatcher.ListenerCount(KeyOf(EventId::UI_SCREENS_SHOW));
    engine->Destroy(view->GetObject());
    // The destruction is given a frame to take effect before the listeners are counted.
    Frames(1);
    EXPECT_EQ(ctx->dispatcher.ListenerCount(KeyOf(EventId::UI_SCREENS_SHOW)), before - 1);
    EXPECT_EQ(ctx->dispatcher.ListenerCount(KeyOf(EventId::UI_SCREENS_HIDE)), before - 1);
}

// Carries the id that start-up asks for on every fifth start, so the waiting request is meant for
// this mediator.
class RateUsLikeMediator final : public UIScreenMediator {
public:
    UIScreenId screenId() const override { return UIScreenId::RateUs; }
};

// Overrides nothing, so a show finishes within the call and the mediator is already in Shown when
// the test looks.
class PendingScreenView final : public UIScreenView {
    LW_COMPONENT(PendingScreenView)
};

// Kept apart from ScreenTest, whose SetUp starts the context: here the user state must be stored
// before that start reads it.
class PendingScreenTest : public test::AppFixture {};

// The rating prompt of every fifth start is asked for before its scene exists; it appears once it registers.
TEST_F(PendingScreenTest, StartUpRequestReachesAScreenRegisteredLater) {
    UserState stored;
    // Start-up adds one to the stored count, so 4 becomes the fifth start and the rating screen is
    // requested.
    stored.gameStarts = 4;
    PreferenceStore::Default().SetString("KVS_user_state", stored.ToJson());
    GameContext& app = StartContext();
    app.mediationBinder.Bind<PendingScreenView, RateUsLikeMediator>();
    Scene& later = NewScene("Later");
    auto& first = engine->CreateObject("RateUs", nullptr, &later).AddComponent<PendingScreenView>();
    auto* m = static_cast<RateUsLikeMediator*>(app.MediatorOf(first));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->state(), State::Shown); // the base view completes at once
    // Answered once: a second copy of the screen stays hidden.
    auto& second = engine->CreateObject("RateUs2", nullptr, &later).AddComponent<PendingScreenView>();
    EXPECT_EQ(static_cast<RateUsLikeMediator*>(app.MediatorOf(second))->state(), State::None);
}

class TransitionTest : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ctx = &StartContext();
        // The cover belongs to the persistent interface scene, so view and mediator can be looked
        // up only after this load. It is additive and leaves the scenes already open in place.
        engine->Scenes().LoadScene("02_PersistentUI", LoadSceneMode::Additive);
        view = engine->FindObjectOfType<UITransitionView>();
        ASSERT_NE(view, nullptr);
        mediator = static_cast<UITransitionMediator*>(ctx->MediatorOf(*view));
        ASSERT_NE(mediator, nullptr);
        ui = &ctx->injector.Get<UIState>();
    }
    float Alpha() { return view->canvasGroup->Alpha(); }

    GameContext* ctx = nullptr;
    UITransitionView* view = nullptr;
    UITransitionMediator* mediator = nullptr;
    UIState* ui = nullptr;
};

// Follows one full cycle by counting frames. After 1 + 15 = 16 frames the cover is about half
// opaque and nothing has run yet; 20 more, 36 in all, complete the fade and run the continuation.
TEST_F(TransitionTest, CoverFadesInRunsTheContinuationOnceAndFadesOut) {
    EXPECT_EQ(mediator->state(), UITransitionMediator::State::Hidden);
    int runs = 0;
    // UIState holds a single continuation. The mediator empties the slot when it runs the action,
    // which is why it reads as false once the cover is up.
    ui->continueAction = [&] { ++runs; };
    ctx->Dispatch(EventId::UI_TRANSITION_SHOW);
    EXPECT_TRUE(log->Contains("[UITransitionMediator::Show] Showing UI transition"));
    Frames(1);
    EXPECT_TRUE(view->content->ActiveSelf());
    Frames(15);
    EXPECT_GT(Alpha(), 0.3f);
    EXPECT_LT(Alpha(), 0.7f);
    EXPECT_EQ(runs, 0);
    Frames(20);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(mediator->state(), UITransitionMediator::State::Shown);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_TRUE(view->nightmiteAnimation->ActiveSelf());
    EXPECT_FALSE(ui->continueAction);

    // Already up: a second show neither fades nor runs what was stored since.
    int later = 0;
    ui->continueAction = [&] { ++later; };
    ctx->Dispatch(EventId::UI_TRANSITION_SHOW);
    // Forty frames are more than the 36 that were enough for the first fade, so a second fade
    // would have ended and run the new action by now.
    Frames(40);
    EXPECT_EQ(later, 0);

    ctx->Dispatch(EventId::UI_TRANSITION_HIDE);
    EXPECT_TRUE(log->Contains("[UITransitionMediator::Hide] Hiding UI transition"));
    Frames(2);
    EXPECT_FALSE(view->nightmiteAnimation->ActiveSelf());
    Frames(28); // the cover waits half a second before it fades
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Frames(40);
    EXPECT_EQ(mediator->state(), UITransitionMediator::State::Hidden);
    EXPECT_FALSE(view->content->ActiveSelf());
    EXPECT_EQ(later, 1); // the one stored meanwhile runs when the cover is down
    EXPECT_EQ(runs, 1);
    // One continuation ran at the end of the show and one at the end of the hide; the ignored
    // second show adds no line.
    EXPECT_EQ(log->Count("[UITransitionMediator::ExecuteContinueAction] Continue"), 2u);
}

// The mediator begins in Hidden, so a hide has nothing to do: it logs nothing and must not switch
// the content on.
TEST_F(TransitionTest, HideRightAfterRegistrationIsIgnored) {
    ctx->Dispatch(EventId::UI_TRANSITION_HIDE);
    EXPECT_FALSE(log->Contains("Hiding UI transition"));
    Frames(5);
    EXPECT_FALSE(view->content->ActiveSelf());
}

TEST_F(TransitionTest, ContinuationMayStoreTheNextOne) {
    int second = 0;
    // The inner action is stored while the outer one is still running. It survives only if the
    // slot is emptied before the call; clearing it afterwards would wipe the new action, and
    // second would stay 0.
    ui->continueAction = [&] { ui->continueAction = [&] { ++second; }; };
    ctx->Dispatch(EventId::UI_TRANSITION_SHOW);
    Frames(40);
    ctx->Dispatch(EventId::UI_TRANSITION_HIDE);
    Frames(80);
    EXPECT_EQ(second, 1);
}

TEST_F(TransitionTest, CoverKeepsFadingWhileGameTimeIsFrozen) {
    // With a time scale of 0 a fade driven by game time would never advance and the continuation
    // would never run, so the cover has to use unscaled time.
    Time::SetTimeScale(0);
    bool ran = false;
    ui->continueAction = [&] { ran = true; };
    ctx->Dispatch(EventId::UI_TRANSITION_SHOW);
    Frames(40);
    EXPECT_TRUE(ran);
}

class PopupTest : public test::AppFixture {
protected:
    // Takes the start number the run should have, not the one to store. The state must be in the
    // store before StartContext, which reads it and counts the start.
    void Load(int gameStarts, bool showSlideIn = false) {
        UserState s;
        s.gameStarts = gameStarts - 1; // counted up by the start
        s.showSlideIn = showSlideIn;
        PreferenceStore::Default().SetString("KVS_user_state", s.ToJson());
        ctx = &StartContext();
        engine->Scenes().LoadScene("02_PersistentUI", LoadSceneMode::Additive);
        popups = engine->FindObjectOfType<PopupsView>(true);
        slideIns = engine->FindObjectOfType<SlideInsView>(true);
    }
    GameContext* ctx = nullptr;
    PopupsView* popups = nullptr;
    SlideInsView* slideIns = nullptr;
};

TEST_F(PopupTest, AppsPopupOpensEverySeventhStart) {
    for (int starts : {1, 6, 7, 14, 15}) {
        // Each start number needs a fresh process: the old engine goes first, then the global
        // state is reset, and only then is a new engine made. Load overwrites the stored user, so
        // nothing carries over from the previous round.
        engine.reset();
        ResetProcessState();
        EngineSettings s;
        s.headless = true;
        s.render = false;
        engine = std::make_unique<Engine>(s);
        Load(starts);
        // 7 and 14 divide by seven and open both panels; 1, 6 and 15 do not, and popupAt keeps its
        // 0.
        const bool open = starts % 7 == 0;
        EXPECT_EQ(popups->activePopup != nullptr, open) << starts;
        EXPECT_EQ(slideIns->activeSlideIn != nullptr, open) << starts;
        EXPECT_EQ(Get<UserState>().popupAt, open ? starts : 0) << starts;
        if (open) {
            EXPECT_TRUE(popups->apps->GetObject().ActiveSelf());
            EXPECT_TRUE(Get<UserState>().showSlideIn);
            EXPECT_EQ(Get<UserState>().slideInAt, starts);
        }
    }
}

TEST_F(PopupTest, PopupMovesInAndClosesWithoutAGate) {
    Load(7);
    Object& panel = popups->apps->GetObject();
    // The panel starts 1080 units below its resting place at 0 and has 120 frames to arrive.
    EXPECT_FLOAT_EQ(PanelY(panel), -1080);
    Frames(120);
    EXPECT_NEAR(PanelY(panel), 0, 1e-3);
    popups->parentGate = {};
    popups->OnMoreApps(); // no gate to ask: nothing leaves the game
    EXPECT_TRUE(openedLinks.empty());
    Frames(60);
    EXPECT_FALSE(popups->apps->GetObject().ActiveSelf());
}

TEST_F(PopupTest, SlideInLeavesWhenPlayBeginsAndStaysPending) {
    Load(7);
    ASSERT_NE(slideIns->activeSlideIn, nullptr);
    Frames(120);
    // Starting a level sends the slide-in away but leaves showSlideIn set; the flag is cleared
    // through the slide-in's close button.
    ctx->Dispatch(EventId::LOAD_LEVEL);
    Frames(60);
    EXPECT_FALSE(slideIns->apps->GetObject().ActiveSelf());
    // Not closed by the player: the next start shows it again.
    EXPECT_TRUE(Get<UserState>().showSlideIn);
}

TEST_F(PopupTest, SlideInLeftOpenReturnsInPlaceUntilClosed) {
    // Start 3 is not a seventh start, so it is the stored flag alone that brings the slide-in
    // back.
    Load(3, true);
    ASSERT_NE(slideIns->activeSlideIn, nullptr);
    // Shown where it rests (below the top edge), without the slide.
    EXPECT_FLOAT_EQ(PanelY(slideIns->apps->GetObject()), -24);
    // Like every link out of the game, the slide-in's asks the parental gate first.
    slideIns->OnMoreApps();
    auto* gate = QMGateView::Find();
    ASSERT_TRUE(gate && gate->IsOpen());
    EXPECT_TRUE(openedLinks.empty());
    // The link opens only after the right answer, and the 40 frames give the gate time to finish.
    gate->OnNumberClick(gate->CorrectResult());
    Frames(40);
    ASSERT_EQ(openedLinks.size(), 1u);
    EXPECT_EQ(openedLinks[0], "https://store.example/developer/quillmoor");
    // Its own close button closes it for good.
    ASSERT_TRUE(slideIns->closeButton);
    slideIns->closeButton->onClick.Raise();
    EXPECT_FALSE(Get<UserState>().showSlideIn);
    // Reading the store instead of the live state proves that the close was saved at once, without
    // a separate save event.
    auto stored = nlohmann::json::parse(PreferenceStore::Default().GetString("KVS_user_state"));
    EXPECT_EQ(stored["showSlideIn"], false);
    Frames(60);
    EXPECT_FALSE(slideIns->apps->GetObject().ActiveSelf());
}

} // namespace
} // namespace lw
