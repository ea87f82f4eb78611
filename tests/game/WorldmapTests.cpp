// The world map in the running game: the generated scene opened behind the cover from the real boot, with the
// player's progress in the user state; the unlock flight after a finished level, the star sky, the camera's
// world stand, taps on level buttons (and on locked ones), the drag that is not a tap, and the way home.
// Also the map's assembler on small level lists.

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/gameplay/CameraDrag.h"
#include "game/state/StorageService.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/LevelButtonView.h"
#include "game/ui/StarUnlockController.h"
#include "game/ui/UITransitionMediator.h"
#include "game/ui/UITransitionView.h"
#include "game/ui/WorldmapAssembler.h"
#include "game/ui/WorldmapButtonView.h"
#include "game/ui/WorldmapMediator.h"
#include "game/ui/WorldmapView.h"
#include "tests/game/AppFixture.h"

namespace lw::test {
namespace {

// Drives the map through the real application: the map tests boot to home, write progress straight
// into the user state, open the map by event and then step fixed frames of a sixtieth of a second.
// The order matters, since the map reads progress when it opens. Results are read from the scene
// objects, the log and the count of LOAD_LEVEL events. The assembler tests need no engine and
// compare JSON going in with the scene JSON coming out. The last tests press a plain level button
// in a small scene of their own and follow the scene change.
constexpr double FRAME = 1.0 / 60.0;

class WorldmapTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Both sizes must agree: button rectangles are measured in screen pixels, and taps are
        // sent back in at those same pixels through Input.
        engine->System<RenderSystem>().SetScreenSize(1280, 720);
        Input::SetScreenSize({1280, 720});
        BootToHome();
        // Added after the boot, so the count starts at zero with the home screen up.
        Context().AddListener(EventId::LOAD_LEVEL, [this](const GameEvent&) { ++loadLevels; });
    }

    UITransitionMediator& Cover() {
        auto* view = engine->FindObjectOfType<UITransitionView>(true);
        return *static_cast<UITransitionMediator*>(Context().MediatorOf(*view));
    }
    void WaitFor(const std::string& scene) {
        // The scene being loaded is not enough: the cover has to be gone and no continueAction
        // left, or the next tap would come in mid-transition. A failed ASSERT in a helper returns
        // from the helper alone, so the calling test carries on.
        ASSERT_TRUE(RunUntil([&] {
            return LoadedNames().back() == scene && Cover().state() == UITransitionMediator::State::Hidden &&
                   !Get<UIState>().continueAction;
        })) << Joined();
    }
    /// Opens the map the way the level flow does and waits until the cover is down and the buttons are set up.
    void OpenMap() {
        Context().Dispatch(EventId::SHOW_WORLDMAP);
        WaitFor("05_Worldmap");
        Frames(2, FRAME);
        map = engine->FindObjectOfType<WorldmapView>();
        ASSERT_NE(map, nullptr);
        mediator = static_cast<WorldmapMediator*>(Context().MediatorOf(*map));
    }
    // Numbers count from 1 and run on across worlds: ButtonOf(11) is Buttons()[10], the first
    // level of world 2. Zero is not allowed.
    WorldmapButtonView& ButtonOf(int number) { return *map->Buttons()[static_cast<size_t>(number - 1)]; }
    Vec3 At(int number) { return ButtonOf(number).GetTransform().Position(); }
    UserState::Progress::Level& Record(const std::string& id) { return Get<UserState>().progress.GetLevel(id); }
    void SetCurrent(const std::string& id) {
        Get<UserState>().currentLevel = *Get<WorldConfigService>().GetLevelById(id);
    }
    /// Finished every level before id, and id itself unlocked.
    void ProgressTo(const std::string& id) {
        for (const LevelConfig& l : Get<WorldConfigService>().GetWorldMap()) {
            auto& r = Record(l.id);
            r.unlocked = r.unlockedAnimationPlayed = true;
            // Leaving here keeps the target unlocked but neither started nor finished:
            // ProgressTo("w01_03") finishes w01_01 and w01_02 and just opens w01_03. An id that is
            // not in the list would finish every level.
            if (l.id == id) break;
            r.started = r.finished = true;
        }
    }
    /// A tap on a level button's screen element (pointer press and release at its centre).
    void Tap(Button& button) {
        // The rectangle moves with the camera, so the layout is refreshed before it is read.
        UI().Refresh();
        const UIRect r = button.GetObject().GetComponent<RectTransform>()->ScreenRect();
        const Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
        // The input system hands each frame's presses to the interface.
        Input::InjectPointer(true, centre);
        Frames(1, FRAME);
        Input::InjectPointer(false, centre);
        Frames(1, FRAME);
    }
    UISystem& UI() { return engine->System<UISystem>(); }
    std::vector<SpriteRenderer*> Stars() { return map->starUnlockController->items; }
    // A reference that is not set counts as inactive.
    static bool Active(const Ref<Object>& o) { return o && o->ActiveSelf(); }

    // Null until the map is opened; OpenMap looks up both the view and its mediator again, so a
    // button reference taken before a trip home must be fetched anew.
    WorldmapView* map = nullptr;
    WorldmapMediator* mediator = nullptr;
    int loadLevels = 0;
};

TEST_F(WorldmapTest, FreshPlayerSeesWorldOneWithOnlyTheFirstLevelLitAndNothingHighlighted) {
    OpenMap();
    // The highest level has no id for a new player, yet the first button below is active all the
    // same.
    EXPECT_TRUE(log->Contains("[WorldmapMediator::OnRegister] _highestLevelId= world=1"));
    ASSERT_EQ(map->Buttons().size(), Get<WorldConfigService>().GetWorldMap().size());
    for (int n = 1; n <= static_cast<int>(map->Buttons().size()); ++n) {
        WorldmapButtonView& b = ButtonOf(n);
        EXPECT_EQ(b.levelNumber, n) << "buttons in x order are the levels in play order";
        EXPECT_EQ(b.levelId, Get<WorldConfigService>().GetLevelByNumber(n)->id);
        EXPECT_EQ(b.IsButtonActive(), n == 1) << n;
        EXPECT_EQ(Active(b.background), n == 1) << n;
        EXPECT_FALSE(Active(b.highlight)) << n;
        EXPECT_EQ(b.button->interactable, n == 1) << "locked levels take no focus or press";
        for (auto& off : b.collectSpotOff)
            EXPECT_FALSE(Active(off)) << "no special wisp gathered anywhere yet";
    }
    // With no highest level there is no point at which to cut the stars off, so neither routine
    // runs and all of them stay on.
    EXPECT_FALSE(log->Contains("AnimateUnlock"));
    EXPECT_FALSE(log->Contains("SetStars"));
    for (SpriteRenderer* star : Stars())
        EXPECT_TRUE(star->GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Camera::Main()->GetTransform().Position().x, map->worldPositions[0]->GetTransform().Position().x);
    EXPECT_EQ(map->InitialFocus(), ButtonOf(1).button.Get());
}

TEST_F(WorldmapTest, FinishingALevelFliesTheHighlightToTheNextOnceAndRevealsItsStars) {
    ProgressTo("w01_10");
    // Started but not yet finished: everything after that, up to unlocking w02_01, has to follow
    // from LEVEL_FINISHED.
    Record("w01_10").started = true;
    Record("w01_10").specialWispsCollected = {"s01", "s03"};
    SetCurrent("w01_10");
    // OpenMap is not used after this, as it waits for the cover to go, and the start of the star
    // fade and of the highlight's wait would be missed.
    Context().Dispatch(EventId::LEVEL_FINISHED);
    // From the moment the map registers (the cover is still going down).
    ASSERT_TRUE(RunUntil([&] { return (map = engine->FindObjectOfType<WorldmapView>()) != nullptr; }));
    Frames(1, FRAME);
    const float x1 = At(10).x, x2 = At(11).x;
    EXPECT_TRUE(Record("w02_01").unlocked);
    // The flag is set as the flight begins, not when it lands: the highlight is still at button 10
    // below.
    EXPECT_TRUE(Record("w02_01").unlockedAnimationPlayed);
    EXPECT_TRUE(log->Contains("[WorldmapMediator::OnRegister] _highestLevelId=w02_01 world=2"));
    EXPECT_TRUE(log->Contains(
        "[WorlmapButtonMediator] levelId=w02_01 buttonActive=True showUnlock=True isStarted=False isFinished=False"));
    EXPECT_EQ(log->Count("SHOWUNLOCK"), 1u);
    EXPECT_TRUE(log->Contains(Format("[WorldmapView::SetStars] Setting up stars with xMax={0}", x2)));
    EXPECT_TRUE(log->Contains(Format("[WorlmapView::AnimateUnlock] xMin={0} xMax={1} highestLevelId=w02_01", x1, x2)));

    // Marks: button 10 shows two filled and one empty mark; button 11 shows three empty ones.
    WorldmapButtonView& ten = ButtonOf(10);
    WorldmapButtonView& next = ButtonOf(11);
    // Marks fill by count, not by which wisp was found: s01 and s03 light spots 0 and 1, not 0 and
    // 2.
    EXPECT_TRUE(Active(ten.collectSpotOn[0]) && Active(ten.collectSpotOn[1]) && !Active(ten.collectSpotOn[2]));
    for (auto& off : next.collectSpotOff)
        EXPECT_TRUE(Active(off));
    EXPECT_FALSE(Active(ButtonOf(12).collectSpotOff[0])) << "locked levels show no marks";

    // Stars: right of button 11 out; between the buttons lit again from nothing, left to right; left of button
    // 10 untouched.
    std::vector<SpriteRenderer*> between;
    for (SpriteRenderer* star : Stars()) {
        const float x = star->GetTransform().Position().x;
        // The limit is inclusive, so a star exactly above button 11 is shown along with those to
        // its left.
        EXPECT_EQ(star->GetObject().ActiveSelf(), x <= x2) << x;
        if (x > x1 && x <= x2) {
            between.push_back(star);
            EXPECT_LT(star->color.a, 0.1f) << "fading in from nothing";
        } else if (x <= x1) {
            EXPECT_GT(star->color.a, 0.6f);
        }
    }
    // Without this, the later checks on these stars would pass on an empty list.
    ASSERT_FALSE(between.empty()) << "the layout puts stars over the stretch between two worlds";

    // The flight: the highlight waits a second at button 10, flies for three and lands on button 11, which then
    // lights up.
    ASSERT_TRUE(Active(next.highlight));
    EXPECT_FALSE(Active(next.background));
    EXPECT_FLOAT_EQ(next.highlight->GetTransform().Position().x, x1);
    // About 51 frames since the map appeared are 0.85 s, within the first second. The next 100
    // bring it to about 2.5 s, half way through the three-second flight, and the last 100 to about
    // 4.2 s, just past the landing at 4 s.
    Frames(50, FRAME);
    EXPECT_FLOAT_EQ(next.highlight->GetTransform().Position().x, x1) << "still waiting";
    Frames(100, FRAME);
    const float middle = next.highlight->GetTransform().Position().x;
    EXPECT_GT(middle, x1 + 0.5f);
    EXPECT_LT(middle, x2 - 0.5f);
    EXPECT_FALSE(next.IsUnlockShown());
    for (SpriteRenderer* star : between)
        EXPECT_GT(star->color.a, 0.6f) << "every star is lit within 2.5 s";
    Frames(100, FRAME);
    EXPECT_TRUE(next.IsUnlockShown());
    EXPECT_TRUE(Active(next.background));
    EXPECT_TRUE(Active(next.unlockAnimation));
    EXPECT_NEAR(next.highlight->GetTransform().Position().x, x2, 1e-3);
    EXPECT_NEAR(next.highlight->GetTransform().Position().y, At(11).y, 1e-3);

    // The flag goes to the store with the next save.
    Context().Dispatch(EventId::SAVE_USER_STATE);
    // Reading back through FromJson shows that the flag survives being written out, not just that
    // it is set in memory.
    const auto stored = Get<StorageService>().Load(UserState::STORAGE_ID);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(UserState::FromJson(*stored).progress.FindLevel("w02_01")->unlockedAnimationPlayed);

    // Home, then the map again from home: no second flight, only the highlight; the stars are revealed again.
    Tap(*map->homeButton);
    WaitFor("04_Home");
    // The map's back action is gone; only the home screen's own remains.
    EXPECT_EQ(Get<UIState>().BackButtonActionCount(), 1u);
    Get<UIState>().showWorldmapUnlockAnimation = false;
    OpenMap();
    // The log is not cleared between the two openings, so these are totals: the unlock stays at
    // one, while the star reveal has run once for each opening.
    EXPECT_EQ(log->Count("SHOWUNLOCK"), 1u);
    EXPECT_EQ(log->Count("[WorlmapView::AnimateUnlock]"), 2u);
    EXPECT_TRUE(Active(ButtonOf(11).highlight));
    EXPECT_NEAR(ButtonOf(11).highlight->GetTransform().Position().x, x2, 1e-3);
    EXPECT_TRUE(Active(ButtonOf(11).background));
    EXPECT_EQ(map->InitialFocus(), ButtonOf(11).button.Get());
}

TEST_F(WorldmapTest, StarsShineUpToTheFurthestLevelAndAStartedLevelCounts) {
    ProgressTo("w02_03");
    Record("w02_03").started = true; // started but not finished: no reveal animation
    Record("w02_05").started = true; // started without being unlocked still counts
    SetCurrent("w02_04");
    OpenMap();
    // w02_05 is fifteenth, and being started puts it ahead of w02_03, the last unlocked level. The
    // current level, w02_04, does not decide it.
    EXPECT_EQ(mediator->HighestLevelId(), "w02_05");
    EXPECT_FALSE(log->Contains("AnimateUnlock"));
    const float xMax = At(15).x;
    int shown = 0, hidden = 0;
    for (SpriteRenderer* star : Stars()) {
        const bool on = star->GetObject().ActiveSelf();
        EXPECT_EQ(on, star->GetTransform().Position().x <= xMax);
        (on ? shown : hidden)++;
    }
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
    EXPECT_TRUE(Active(ButtonOf(15).highlight));
    EXPECT_FALSE(ButtonOf(15).IsButtonActive()) << "not unlocked";
    // Buttons 15 and 14 are both locked, so the focus steps back to 13.
    EXPECT_EQ(map->InitialFocus(), ButtonOf(13).button.Get()) << "the last playable level before it";
}

TEST_F(WorldmapTest, CameraStandsOnTheWorldOfTheLevelToPlayNext) {
    // The world is that of the level after the current one: w01_10 leads to w02_01, so 2, and
    // w03_10 leads to w04_01, so 4. After w04_10 only the credits follow, and the camera stays on
    // the fourth stand.
    struct Case {
        const char* current;
        int world;
    } cases[] = {{"", 1}, {"w01_03", 1}, {"w01_10", 2}, {"w02_05", 2}, {"w03_10", 4}, {"w04_10", 4}, {"credits", 4}};
    for (const Case& c : cases) {
        if (*c.current)
            SetCurrent(c.current);
        else
            Get<UserState>().currentLevel.reset();
        OpenMap();
        EXPECT_TRUE(log->Contains(Format("world={0}", c.world))) << c.current;
        EXPECT_FLOAT_EQ(Camera::Main()->GetTransform().Position().x,
                        map->worldPositions[static_cast<size_t>(c.world - 1)]->GetTransform().Position().x)
            << c.current;
        // Cleared for each case, or a line such as world=2 from an earlier round would satisfy the
        // next.
        log->Clear();
        Tap(*map->homeButton);
        WaitFor("04_Home");
    }
}

TEST_F(WorldmapTest, TapStartsTheLevelOnceAndLockedButtonsDoNothing) {
    ProgressTo("w01_03");
    OpenMap();
    Tap(*ButtonOf(5).button); // locked
    Frames(2, FRAME);
    EXPECT_EQ(loadLevels, 0);
    ButtonOf(5).OnTap(); // even a direct tap on a locked button starts nothing
    EXPECT_EQ(loadLevels, 0);
    EXPECT_FALSE(Get<UserState>().currentLevel);

    // Makes sure the count of one below comes from the next tap and not from the ignored ones.
    EXPECT_FALSE(log->Contains("Found clip for id=UIButtonClickedStandard"));
    Tap(*ButtonOf(2).button);
    EXPECT_EQ(loadLevels, 1);
    EXPECT_EQ(log->Count("Found clip for id=UIButtonClickedStandard"), 1u) << "the click";
    ButtonOf(2).OnTap(); // a second quick tap
    // Button 3 is playable, so it is the start already under way that holds this tap back; w01_02
    // stays current.
    Tap(*ButtonOf(3).button);
    EXPECT_EQ(loadLevels, 1);
    ASSERT_TRUE(Get<UserState>().currentLevel);
    EXPECT_EQ(Get<UserState>().currentLevel->id, "w01_02");
    EXPECT_FALSE(map->cameraDrag->Enabled()) << "the map stops scrolling once a level starts";
    EXPECT_FALSE(map->homeButton->interactable);
    WaitFor("w01_02");
}

TEST_F(WorldmapTest, ADragAcrossAButtonScrollsWithoutStartingItsLevel) {
    ProgressTo("w01_05");
    OpenMap();
    Button& b = *ButtonOf(3).button;
    UI().Refresh();
    const UIRect r = b.GetObject().GetComponent<RectTransform>()->ScreenRect();
    Vec2 p{r.x + r.width / 2, r.y + r.height / 2};
    const float startX = Camera::Main()->GetTransform().Position().x;
    Input::InjectPointer(true, p);
    Frames(1, FRAME);
    // Eight steps of 40 make 320 of the 1280 pixels, one frame each so the camera can follow every
    // step.
    for (int i = 0; i < 8; ++i) {
        p.x -= 40; // the finger moves left: the map follows it, and the button with it
        Input::InjectPointerMove(p);
        Frames(1, FRAME);
    }
    EXPECT_GT(Camera::Main()->GetTransform().Position().x, startX + 1);
    UI().Refresh();
    const UIRect moved = b.GetObject().GetComponent<RectTransform>()->ScreenRect();
    // The release therefore lands on the very button that was pressed, so it has to be the drag
    // that keeps the level from starting.
    EXPECT_TRUE(moved.Contains(p)) << "the button stays under the finger";
    Input::InjectPointer(false, p);
    Frames(60, FRAME);
    EXPECT_EQ(loadLevels, 0);
    // Let go while moving left: the map snaps on to world 2.
    EXPECT_FLOAT_EQ(Camera::Main()->GetTransform().Position().x, map->worldPositions[1]->GetTransform().Position().x);
}

TEST_F(WorldmapTest, EveryAspectFromFourByThreeToTwentyOneByNineShowsAWholeWorldAndBigButtons) {
    struct Case {
        int w, h;
    } cases[] = {{1024, 768}, {1280, 720}, {2340, 1080}, {2520, 1080}};
    for (const Case& c : cases) {
        engine->System<RenderSystem>().SetScreenSize(c.w, c.h);
        Input::SetScreenSize({static_cast<float>(c.w), static_cast<float>(c.h)});
        // The size is set before the map opens, so each aspect is laid out from the start rather
        // than resized while shown.
        OpenMap();
        Frames(1, FRAME);
        UI().Refresh();
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        // A phone's 9 mm at 1280x720 is about 88 pixels: every button is at least that much of 720 rows.
        const float minimum = 88.0f / 720.0f * static_cast<float>(c.h);
        // A new player's camera stands on world 1, whose ten levels are buttons 1 to 10; all of
        // them have to fit at once.
        for (int n = 1; n <= 10; ++n) {
            const UIRect r = ButtonOf(n).button->GetObject().GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0) << size << " button " << n;
            EXPECT_LE(r.x + r.width, static_cast<float>(c.w)) << size << " button " << n;
            // The bound grows with the height: 768 rows give about 94 pixels and 1080 rows give
            // 132.
            EXPECT_GE(r.height, minimum) << size << " button " << n;
        }
        // Kept big enough for a finger, neighbouring buttons still do not overlap: a tap never lands on two.
        for (int n = 1; n < 10; ++n) {
            const UIRect a = ButtonOf(n).button->GetObject().GetComponent<RectTransform>()->ScreenRect();
            const UIRect b = ButtonOf(n + 1).button->GetObject().GetComponent<RectTransform>()->ScreenRect();
            const float dx = (a.x + a.width / 2) - (b.x + b.width / 2), dy = (a.y + a.height / 2) - (b.y + b.height / 2);
            // Buttons are treated as circles as wide as their rectangles: two that are 100 pixels
            // wide need centres at least 100 apart, in whatever direction the path runs.
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), (a.width + b.width) / 2) << size << " buttons " << n << " and " << n + 1;
        }
        const UIRect home = map->homeButton->GetObject().GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(home.x, 0) << size;
        EXPECT_LE(home.y + home.height, static_cast<float>(c.h)) << size;
        EXPECT_GE(home.height, minimum) << size;
        Tap(*map->homeButton);
        WaitFor("04_Home");
    }
}

TEST_F(WorldmapTest, ASquareScreenReachesBothEndsOfAWorld) {
    // A square screen shows less than a world: the map opens where the level to play next is, and the focus (or
    // a drag) reaches both ends of the world.
    engine->System<RenderSystem>().SetScreenSize(720, 720);
    Input::SetScreenSize({720, 720});
    // Steps a frame and refreshes first, so the answer follows the camera. It looks at the left
    // and right edges only, since the map scrolls sideways.
    auto onScreen = [&](int n) {
        Frames(1, FRAME);
        UI().Refresh();
        const UIRect r = ButtonOf(n).button->GetObject().GetComponent<RectTransform>()->ScreenRect();
        return r.x >= 0 && r.x + r.width <= 720;
    };
    OpenMap();
    Frames(2, FRAME);
    EXPECT_TRUE(onScreen(1)) << "the first level, where a new player starts";
    EXPECT_FALSE(onScreen(10)) << "the world is wider than the screen";
    map->BringIntoView(ButtonOf(10));
    Frames(40, FRAME);
    EXPECT_TRUE(onScreen(10));
    map->BringIntoView(ButtonOf(1));
    Frames(40, FRAME);
    EXPECT_TRUE(onScreen(1));
    engine->System<RenderSystem>().SetScreenSize(1280, 720);
    Input::SetScreenSize({1280, 720});
}

// At this size a stand shows its whole world, so a button is either in view already or brings the
// camera to another stand. Button 7 covers the first case, and 11 and 10 the second, once in each
// direction.
TEST_F(WorldmapTest, AButtonOutOfViewBringsTheCameraToItsWorld) {
    OpenMap();
    const float stand1 = map->worldPositions[0]->GetTransform().Position().x;
    const float stand2 = map->worldPositions[1]->GetTransform().Position().x;
    map->BringIntoView(ButtonOf(7)); // in view: nothing moves
    Frames(40, FRAME);
    EXPECT_FLOAT_EQ(Camera::Main()->GetTransform().Position().x, stand1);
    map->BringIntoView(ButtonOf(11));
    Frames(40, FRAME);
    EXPECT_FLOAT_EQ(Camera::Main()->GetTransform().Position().x, stand2);
    map->BringIntoView(ButtonOf(10)); // the last of world 1, off the left edge from world 2's stand
    Frames(40, FRAME);
    EXPECT_FLOAT_EQ(Camera::Main()->GetTransform().Position().x, stand1);
}

TEST_F(WorldmapTest, AutoplayStartsTheFurthestLevelFourSecondsAfterTheMapOpens) {
    ProgressTo("w01_03");
    Get<UIState>().autoPlayWorldmap = true;
    // Waiting for the cover, as OpenMap does, would use up part of the four seconds, so counting
    // starts as soon as the view exists.
    Context().Dispatch(EventId::SHOW_WORLDMAP);
    ASSERT_TRUE(RunUntil([&] { return engine->FindObjectOfType<WorldmapView>() != nullptr; }));
    Frames(225, FRAME); // 3.75 s
    EXPECT_EQ(loadLevels, 0);
    // 255 frames in all are 4.25 s, so the start falls between the two checks.
    Frames(30, FRAME);
    EXPECT_EQ(loadLevels, 1);
    EXPECT_EQ(Get<UserState>().currentLevel->id, "w01_03");
}

TEST_F(WorldmapTest, KeysMoveTheFocusAlongThePlayableLevelsAndScrollTheMapToIt) {
    ProgressTo("w02_02");
    // Focus and camera follow different levels here: the focus goes to the furthest one, w02_02,
    // while w01_08 leads to w01_09 and keeps the camera on world 1.
    SetCurrent("w01_08");
    OpenMap();
    const float stand1 = map->worldPositions[0]->GetTransform().Position().x;
    EXPECT_TRUE(log->Contains("_highestLevelId=w02_02 world=1"));
    EXPECT_EQ(UI().Focused(), ButtonOf(12).button.Get()) << "the level to play next, off to the right";
    EXPECT_FLOAT_EQ(Camera::Main()->GetTransform().Position().x, stand1) << "the first focus keeps the camera";
    // Right goes nowhere (the levels beyond are locked); left walks back along the path, and the map follows the
    // focus whenever it leaves the screen.
    Input::InjectNav(NavKey::Right);
    Frames(1, FRAME);
    EXPECT_EQ(UI().Focused(), ButtonOf(12).button.Get());
    struct Step {
        int button;
        int stand;
    } steps[] = {{11, 2}, {10, 1}, {9, 1}};
    // Button 11 is out of view from stand 1, so the camera goes to stand 2; button 10 is out of
    // view from there and brings it back; button 9 is then already in view.
    for (const Step& step : steps) {
        Input::InjectNav(NavKey::Left);
        Frames(40, FRAME);
        ASSERT_NE(UI().Focused(), nullptr);
        EXPECT_EQ(UI().Focused(), ButtonOf(step.button).button.Get());
        EXPECT_FLOAT_EQ(Camera::Main()->GetTransform().Position().x,
                        map->worldPositions[static_cast<size_t>(step.stand - 1)]->GetTransform().Position().x)
            << "focus on " << step.button;
    }
    Input::InjectNav(NavKey::Submit);
    Frames(1, FRAME);
    EXPECT_EQ(loadLevels, 1);
    EXPECT_EQ(Get<UserState>().currentLevel->id, "w01_09");
}

TEST_F(WorldmapTest, BackKeyGoesHome) {
    OpenMap();
    EXPECT_EQ(Get<UIState>().BackButtonActionCount(), 1u);
    backKey = true;
    Frames(1, FRAME);
    backKey = false;
    WaitFor("04_Home");
    // The map's back action is gone; only the home screen's own remains.
    EXPECT_EQ(Get<UIState>().BackButtonActionCount(), 1u);
}

// Works on JSON alone, so no engine is started.
class WorldmapAssemblerTest : public ::testing::Test {};

TEST_F(WorldmapAssemblerTest, OneButtonPerLevelOnItsWorldsStretchInPlayOrder) {
    const nlohmann::json levels = nlohmann::json::parse(R"([
        {"id": "a1", "world": 1}, {"id": "a2", "world": 1}, {"id": "b1", "world": 2},
        {"id": "b2", "world": 2}, {"id": "b3", "world": 2}, {"id": "c1", "world": 3}])");
    // One layout entry serves three worlds: the buttons of worlds 2 and 3 are checked against the
    // same path as those of world 1.
    const nlohmann::json layout = nlohmann::json::parse(R"({"worldWidth": 20, "music": "audio/music/worldmap",
        "worlds": [{"path": [[-6, 0], [0, 1], [6, 0]]}]})");
    WorldmapAssembly map = AssembleWorldmap(levels, layout);
    EXPECT_TRUE(map.errors.empty());
    EXPECT_EQ(map.buttons, 6);
    EXPECT_EQ(map.worlds, 3);

    std::map<int, nlohmann::json> byId;
    std::vector<nlohmann::json> buttons;
    // The walk is depth first and keeps the order of the scene, so the list also shows whether the
    // assembler writes the buttons in play order. It is a std::function because it calls itself;
    // missing components or children read as empty arrays.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        if (o.contains("id")) byId[o["id"].get<int>()] = o;
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "WorldmapButtonView") buttons.push_back(o);
        for (const auto& ch : o.value("children", nlohmann::json::array()))
            walk(ch);
    };
    for (const auto& o : map.scene["objects"])
        walk(o);
    ASSERT_EQ(buttons.size(), 6u);
    const int worldOf[] = {1, 1, 2, 2, 2, 3};
    float lastX = -1e9f;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float x = buttons[i]["position"][0].get<float>();
        const auto& view = *std::find_if(buttons[i]["components"].begin(), buttons[i]["components"].end(),
                                         [](const auto& c) { return c["type"] == "WorldmapButtonView"; });
        EXPECT_EQ(view["fields"]["levelNumber"], static_cast<int>(i) + 1);
        EXPECT_GT(x, lastX) << "x order is play order";
        // World w covers 20 units from 20 * (w - 1), so the centres are 10, 30 and 50. The path
        // reaches 6 to either side, and the extra 0.01 allows for float rounding.
        const float centre = 20 * (static_cast<float>(worldOf[i]) - 0.5f);
        EXPECT_LE(std::abs(x - centre), 6.01f) << "on its world's path";
        // The first button has nothing before it; the others name the object id of the button
        // before them, not a level number.
        if (i == 0)
            EXPECT_TRUE(view["fields"]["prevButton"].is_null());
        else
            EXPECT_EQ(view["fields"]["prevButton"], buttons[i - 1]["id"]);
        lastX = x;
    }
    // A world with one level has it in the middle of its path.
    EXPECT_NEAR(buttons[5]["position"][0].get<float>(), 50, 0.01);

    // The camera stands, its range and the map's song.
    const std::string dump = map.scene.dump();
    EXPECT_NE(dump.find("\"World3\""), std::string::npos);
    EXPECT_EQ(dump.find("\"World4\""), std::string::npos);
    EXPECT_NE(dump.find("BackgroundMusicTrigger"), std::string::npos);

    WorldmapAssembly silent = AssembleWorldmap(levels, nlohmann::json::parse(R"({"worlds": [{}]})"));
    EXPECT_EQ(silent.scene.dump().find("BackgroundMusicTrigger"), std::string::npos) << "no song named, none played";
}

TEST_F(WorldmapAssemblerTest, BadSourcesAreReportedAndTheRestIsKept) {
    // A bad source gives an error along with a usable result rather than an exception. The list is
    // read up to its first bad entry: a3 is valid but comes after a2, so one button is left. The
    // layout errors here cost no buttons.
    struct Case {
        const char* name;
        const char* levels;
        const char* layout;
        int buttons;
    } cases[] = {
        {"level list not an array", R"({"id": "a1"})", R"({"worlds": [{}]})", 0},
        {"an entry without a world stops the list",
         R"([{"id": "a1", "world": 1}, {"id": "a2"}, {"id": "a3", "world": 1}])", R"({"worlds": [{}]})", 1},
        {"no worlds in the layout", R"([{"id": "a1", "world": 1}])", R"({"worlds": []})", 1},
        {"a layer without a sprite", R"([{"id": "a1", "world": 1}])", R"({"worlds": [{"layers": [{"z": 3}]}]})", 1},
    };
    for (const Case& c : cases) {
        WorldmapAssembly map = AssembleWorldmap(nlohmann::json::parse(c.levels), nlohmann::json::parse(c.layout));
        EXPECT_FALSE(map.errors.empty()) << c.name;
        EXPECT_EQ(map.buttons, c.buttons) << c.name;
        EXPECT_EQ(map.scene["name"], "05_Worldmap") << c.name;
    }
}

} // namespace
} // namespace lw::test

namespace lw::test {
namespace {

class LevelButtonTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        BootToHome();
    }
    /// A content scene on top with one plain level button for sceneName.
    LevelButtonView& MakeButton(const std::string& sceneName) {
        Scene& s = NewScene("ButtonTest");
        Object& o = engine->CreateObject("LevelButton", nullptr, &s);
        button = &o.AddComponent<Button>();
        auto& view = o.AddComponent<LevelButtonView>();
        // Set before the first frame runs, so the view has its scene name by then.
        view.sceneName = sceneName;
        Frames(1);
        return view;
    }
    Button* button = nullptr;
};

TEST_F(LevelButtonTest, PressOpensTheLevelSceneInPlaceOfTheTopScene) {
    LevelButtonView& view = MakeButton("w01_03");
    EXPECT_EQ(view.CurrentSceneName(), "ButtonTest");
    // Raised directly instead of tapped, so no pointer or layout takes part. The level becomes
    // current within the call, before a frame passes.
    button->onClick.Raise();
    ASSERT_TRUE(Get<UserState>().currentLevel);
    EXPECT_EQ(Get<UserState>().currentLevel->id, "w01_03");
    // Waiting for continueAction as well means the change is over before ButtonTest is looked for;
    // checked earlier, the old scene might still be listed.
    ASSERT_TRUE(RunUntil([&] {
        const auto names = LoadedNames();
        return std::find(names.begin(), names.end(), "w01_03") != names.end() && !Get<UIState>().continueAction;
    })) << Joined();
    const auto names = LoadedNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), "ButtonTest"), names.end()) << Joined();
}

TEST_F(LevelButtonTest, AnUnknownSceneMakesThePlaceholderLevelCurrent) {
    MakeButton("NoSuchScene");
    button->onClick.Raise();
    ASSERT_TRUE(Get<UserState>().currentLevel);
    // Made current at the press, before the failed load is reported, so code that reads
    // currentLevel finds a level even here.
    EXPECT_EQ(Get<UserState>().currentLevel->id, "dummy");
    // The scene does not exist: the cover still comes down.
    ASSERT_TRUE(RunUntil([&] { return log->Contains("[LevelButtonView] Failed to load scene=NoSuchScene"); }));
    auto* cover = engine->FindObjectOfType<UITransitionView>(true);
    ASSERT_TRUE(RunUntil([&] {
        return static_cast<UITransitionMediator*>(Context().MediatorOf(*cover))->state() ==
               UITransitionMediator::State::Hidden;
    }));
}

} // namespace
} // namespace lw::test
