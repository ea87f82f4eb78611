// Input: the primary pointer from mouse, touches and space bar, touch phases, finger notifications, presses on
// objects, the back key, app pause, and recording with frame-exact replay.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerHandler.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// The coordinates follow SDL: whole pixels counted from the window's top-left corner. The zeroed
// event leaves `which` at 0, so it passes for a real mouse rather than one that SDL makes up from
// touches.
SDL_Event MouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// `repeat` marks the key-down events that the system sends while a key stays held. The modifier
// field stays zero, so a case that needs Shift or Alt sets it on the returned event.
SDL_Event Key(bool down, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top-left corner, unlike
// the pixel positions of mouse events.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The tests queue events or injected input first and then run a frame. What the Input getters
// report changes with that frame, so every expectation reads the state of the latest one.
class InputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        NewScene();
        // The size turns finger fractions into pixels and flips y to run upwards, so the expected
        // positions in these tests depend on 800 x 600.
        Input::SetScreenSize({800, 600});
    }
    // Runs one whole engine frame. It is not Input::Frame(), which returns the input state of the
    // current frame.
    void Frame() { Frames(1); }
    // Bundling the three flags lets one comparison check them together, so a flag that is wrongly
    // set fails a test as surely as one that is missing.
    struct PointerState {
        bool pressed, held, released;
        bool operator==(const PointerState&) const = default;
    };
    static PointerState Pointer() { return {Input::PointerPressed(), Input::PointerHeld(), Input::PointerReleased()}; }
};

// Each device goes through the same script: idle, press, hold, release, then a tap within one
// frame. Pressed and released are edges that last one frame, while held is a level that lasts from
// the press until the release.
TEST_F(InputTest, MouseButtonSpaceBarAndFingerAllDriveThePrimaryPointer) {
    using Feed = std::function<void(bool)>;
    struct Case {
        const char* name;
        Feed press;
    };
    const Case cases[] = {
        {"mouse", [](bool d) { Input::HandleEvent(MouseButton(d, 100, 150)); }},
        {"space", [](bool d) { Input::HandleEvent(Key(d, SDLK_SPACE)); }},
        {"finger", [](bool d) { Input::HandleEvent(FingerEvent(d ? SDL_FINGERDOWN : SDL_FINGERUP, 7, 0.5f, 0.25f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        EXPECT_EQ(Pointer(), (PointerState{false, false, false}));
        c.press(true);
        Frame();
        EXPECT_EQ(Pointer(), (PointerState{true, true, false}));
        Frame();
        EXPECT_EQ(Pointer(), (PointerState{false, true, false}));
        c.press(false);
        Frame();
        // In the release frame held is already false, so code that acts while the pointer is held
        // stops in the same frame that reports the release.
        EXPECT_EQ(Pointer(), (PointerState{false, false, true}));
        // A tap inside one frame is pressed and released in that frame.
        c.press(true);
        // Both edges arrive before the frame runs. The frame must report pressed and released
        // together with held false, otherwise a quick tap would be lost.
        c.press(false);
        Frame();
        EXPECT_EQ(Pointer(), (PointerState{true, false, true}));
        // A finger that goes down and up between two frames still needs a second frame to show its
        // Ended phase. This frame lets the tap drain before the next device starts.
        Frame();
    }
}

// Mouse and finger reach the bottom-left origin by different sums. A mouse row is a pixel index,
// so row 150 becomes 600 - 1 - 150 = 449. A finger fraction is a length, so 0.25 becomes 600 -
// 0.25 x 600 = 450, and x becomes 0.25 x 800 = 200.
TEST_F(InputTest, PositionsArePixelsFromTheBottomLeft) {
    Input::HandleEvent(MouseButton(true, 100, 150));
    Frame();
    EXPECT_EQ(Input::PointerPosition(), (Vec2{100, 449})); // row 150 of 600 from the top
    Input::HandleEvent(MouseButton(false, 100, 150));
    Input::HandleEvent(FingerEvent(SDL_FINGERDOWN, 3, 0.25f, 0.25f));
    Frame();
    // The first frame still lists the mouse as an ended touch beside the new finger. Only after
    // the second is the finger alone, which the count of 1 and the index 0 below rely on.
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{200, 450}));
    EXPECT_EQ(Input::PointerPosition(), (Vec2{200, 450}));
}

// A touch that began keeps its entry until it has shown Ended or Cancelled for one frame, and then
// it disappears. FindTouch looks up by finger id, so those checks do not depend on the order of
// the list.
TEST_F(InputTest, TouchesGoThroughTheirPhasesFrameByFrame) {
    Input::InjectTouch(1, TouchPhase::Began, {10, 10});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::InjectTouch(1, TouchPhase::Moved, {14, 13});
    Input::InjectTouch(2, TouchPhase::Began, {50, 50});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Moved);
    // The delta is the movement since the previous frame: (14, 13) - (10, 10) = (4, 3).
    EXPECT_EQ(Input::FindTouch(1)->deltaPosition, (Vec2{4, 3}));
    EXPECT_EQ(Input::FindTouch(2)->phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Stationary);
    Input::InjectTouch(1, TouchPhase::Ended, {14, 13});
    Input::InjectTouch(2, TouchPhase::Cancelled, {50, 50});
    Frame();
    EXPECT_EQ(Input::FindTouch(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(Input::FindTouch(2)->phase, TouchPhase::Cancelled);
    // Both fingers leave in this frame, one ended and one cancelled, and the primary pointer
    // reports a release.
    EXPECT_TRUE(Input::PointerReleased());
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    // Down and up between two frames: seen as began, then ended.
    Input::InjectTouch(5, TouchPhase::Began, {1, 1});
    // One frame can show just one phase per touch, so the end is held back until the next frame.
    // Reporting only the end would hide the touch from code that waits for Began.
    Input::InjectTouch(5, TouchPhase::Ended, {1, 1});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The mouse appears in the touch list under a reserved id, so code written for touches handles it
// without a case of its own.
TEST_F(InputTest, MouseIsOneFingerWithItsOwnId) {
    Input::InjectPointer(true, {5, 5});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::MOUSE_FINGER_ID);
    Input::InjectPointerMove({9, 5});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Mouse events the platform makes up from touches are not a second finger.
    SDL_Event fake = MouseButton(true, 1, 1);
    // SDL_TOUCH_MOUSEID is SDL's mark for mouse events derived from a touch. Counting them would
    // make one finger appear twice, once as a touch and once as the mouse.
    fake.button.which = SDL_TOUCH_MOUSEID;
    // The real button is released first. After two frames its touch is gone, so anything still in
    // the list could only have come from the marked event.
    Input::InjectPointer(false, {9, 5});
    Input::HandleEvent(fake);
    Frame();
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FingerNotificationsCarryScreenAndWorldPositions) {
    // This hook replaces the camera with simple numbers: pixels divided by 100, with the requested
    // distance as z. So (100, 200) at distance 0 is (1, 2, 0), and (400, 200) at distance 20 is
    // (4, 2, 20).
    Input::SetScreenToWorld([](Vec2 s, float d) { return Vec3{s.x / 100, s.y / 100, d}; });
    std::vector<Finger> downs, ups;
    Input::OnFingerDown().Subscribe([&](const Finger& f) { downs.push_back(f); });
    Input::OnFingerUp().Subscribe([&](const Finger& f) { ups.push_back(f); });
    Input::InjectTouch(4, TouchPhase::Began, {100, 200});
    Frame();
    Input::InjectTouch(4, TouchPhase::Moved, {300, 200});
    Frame();
    Input::InjectTouch(4, TouchPhase::Ended, {400, 200});
    Frame();
    // The extra frame would reveal a notification sent twice, since each list must still hold one
    // entry.
    Frame();
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].id, 4);
    EXPECT_EQ(downs[0].GetWorldPosition(0), (Vec3{1, 2, 0}));
    EXPECT_EQ(ups[0].screenPosition, (Vec2{400, 200}));
    // The start position stays where the finger first touched, while the screen position follows
    // it to the point of release, past the move to (300, 200).
    EXPECT_EQ(ups[0].startScreenPosition, (Vec2{100, 200}));
    EXPECT_EQ(ups[0].GetWorldPosition(20), (Vec3{4, 2, 20}));
}

// Writes each press callback with its object's name into one shared list, so a test can check
// which object was hit and in which order the callbacks came.
class PressLog final : public Component, public IPointerHandler {
    LW_COMPONENT(PressLog)
public:
    // Borrowed from the test and not owned. It must be set before any press reaches the component,
    // because the handlers use it without a null check.
    std::vector<std::string>* out = nullptr;
    void OnPointerDown(const PointerEventData&) override { out->push_back("down:" + GetObject().Name()); }
    void OnPointerUp(const PointerEventData&) override { out->push_back("up:" + GetObject().Name()); }
    void OnPointerClick(const PointerEventData&) override { out->push_back("click:" + GetObject().Name()); }
};

TEST_F(InputTest, PressesGoToTheTopmostColliderAndUiFirst) {
    // This local list hides the fixture's member `log`, which holds the engine's messages.
    std::vector<std::string> log;
    auto make = [&](const char* name, Vec3 at) -> Object& {
        Object& o = engine->CreateObject(name);
        o.GetTransform().SetPosition(at);
        // A 2 x 2 box at the origin covers -1 to 1 on both axes. The point (0.5, 0.5) therefore
        // lies in Back and Front alike, and only z decides: Front at -1 wins over Back at 1.
        o.AddComponent<BoxCollider2D>().SetSize({2, 2});
        o.AddComponent<PressLog>().out = &log;
        return o;
    };
    make("Back", {0, 0, 1});
    make("Front", {0, 0, -1});
    // It has no collider, so a press can reach it only through the UI hit test installed further
    // down.
    Object& ui = engine->CreateObject("Button");
    ui.AddComponent<PressLog>().out = &log;

    Input::InjectPointer(true, {0.5f, 0.5f});
    Frame();
    Input::InjectPointer(false, {0.5f, 0.5f});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down:Front", "up:Front", "click:Front"}));

    log.clear();
    Input::InjectPointer(true, {0.5f, 0.5f});
    Frame();
    Input::InjectPointer(false, {5, 5}); // released elsewhere: up, but no click
    Frame();
    // The up goes to the object that took the down, wherever the pointer is released, so a pressed
    // object can leave its pressed state. A click also needs the release to land on that object.
    EXPECT_EQ(log, (std::vector<std::string>{"down:Front", "up:Front"}));

    log.clear();
    // The UI is asked first. For x below 1 it claims the very point where Front was hit before,
    // and a null result leaves the press to the colliders.
    Input::SetUiHitTest([&](Vec2 s) { return s.x < 1 ? &ui : nullptr; });
    Input::InjectPointer(true, {0.5f, 0.5f});
    Input::InjectPointer(false, {0.5f, 0.5f});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down:Button", "up:Button", "click:Button"}));

    log.clear();
    Input::InjectPointer(true, {9, 9}); // nothing there
    Input::InjectPointer(false, {9, 9});
    Frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, WithoutHooksPointsGoThroughTheMainCamera) {
    // The camera works with the render system's size, which is separate from the one given to
    // Input. At 800 x 600 the point (400, 300) is the exact centre of the view.
    Engine::Get().System<RenderSystem>().SetScreenSize(800, 600);
    Object& camObject = engine->CreateObject("Camera");
    // The tag is how the input code finds the main camera when no conversion hook is set.
    camObject.SetTag("MainCamera");
    camObject.GetTransform().SetPosition({5, 2, -20});
    camObject.AddComponent<Camera>();
    const Vec2 centre{400, 300};
    const Vec2 onPlane = Input::ScreenToPlane(centre);
    EXPECT_NEAR(onPlane.x, 5, 1e-4);
    EXPECT_NEAR(onPlane.y, 2, 1e-4);
    // The camera stands at z = -20, so a point 20 units ahead of it has z = 0.
    const Vec3 ahead = Input::ScreenToWorld(centre, 20);
    EXPECT_NEAR(ahead.z, 0, 1e-4);
    // The top edge of the view, 20 units ahead, lies tan(30 degrees) x 20 above the centre.
    EXPECT_NEAR(Input::ScreenToWorld({400, 600}, 20).y, 2 + 20 * std::tan(30 * DEG2RAD), 1e-3);

    std::vector<std::string> log;
    Object& target = engine->CreateObject("Target");
    // The 1 x 1 box spans 4.5 to 5.5 in x and 1.5 to 2.5 in y. The pixel (400, 300) hits it only
    // after conversion through the camera, which proves that picking takes the same path as the
    // calls above.
    target.GetTransform().SetPosition({5, 2, 0});
    target.AddComponent<BoxCollider2D>().SetSize({1, 1});
    target.AddComponent<PressLog>().out = &log;
    Input::InjectPointer(true, centre);
    Input::InjectPointer(false, centre);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down:Target", "up:Target", "click:Target"}));
}

TEST_F(InputTest, WorldButtonsOnScreenTakeTheFocusAndEnterPressesThem) {
    // Level buttons of a map are colliders with a press handler in the world, seen through the main camera.
    Engine::Get().System<RenderSystem>().SetScreenSize(800, 600);
    Object& camObject = engine->CreateObject("Camera");
    camObject.SetTag("MainCamera");
    camObject.GetTransform().SetPosition({0, 0, -20});
    camObject.AddComponent<Camera>();
    std::vector<std::string> log;
    // A collider for the position and a press handler for the reaction are what make a world
    // object focusable. The objects below each lack something: FarAway is out of view, and Rock
    // has no handler.
    auto button = [&](const char* name, Vec3 at) -> Object& {
        Object& o = engine->CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<CircleCollider2D>().SetRadius(0.8f);
        o.AddComponent<PressLog>().out = &log;
        return o;
    };
    Object& first = button("Level1", {-4, -1, 0});
    button("Level2", {0, -0.5f, 0});
    button("Level3", {4, -1, 0});
    button("FarAway", {60, 0, 0}); // off screen: not focusable
    engine->CreateObject("Rock").AddComponent<BoxCollider2D>(); // no press handler: not a button
    UISystem& ui = engine->System<UISystem>();
    auto focused = [&] { return ui.FocusedObject() ? ui.FocusedObject()->Name() : std::string("none"); };
    ui.SetFocus(&first);
    EXPECT_EQ(focused(), "Level1");
    Input::InjectNav(NavKey::Right);
    Frame();
    EXPECT_EQ(focused(), "Level2");
    Input::InjectNav(NavKey::Right);
    Frame();
    EXPECT_EQ(focused(), "Level3");
    Input::InjectNav(NavKey::Right);
    Frame();
    // Nothing focusable lies further right. FarAway would be next in that direction, so a focus
    // that stays put shows that objects off screen are left out.
    EXPECT_EQ(focused(), "Level3");
    // Next steps through the reading order and wraps at its end: Level3 comes last, so the focus
    // returns to Level2.
    Input::InjectNav(NavKey::Next);
    Frame();
    EXPECT_EQ(focused(), "Level2"); // reading order: Level2 (a little higher) first, then Level1, Level3
    // One submit delivers the whole sequence of a press within a single frame, so handlers need no
    // separate path for keyboard or gamepad.
    Input::InjectNav(NavKey::Submit);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down:Level2", "up:Level2", "click:Level2"}));
}

TEST_F(InputTest, BackKeyFromEscapeAndPlatformBackOncePerPress) {
    int backs = 0;
    Input::OnBack().Subscribe([&] { ++backs; });
    // Both keys lead to the same back signal. SDLK_AC_BACK is the key code SDL uses for the
    // Android back button.
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        Input::HandleEvent(Key(true, key));
        Input::HandleEvent(Key(true, key, true)); // held: repeats do not count
        Frame();
        EXPECT_TRUE(Input::BackPressed());
        Input::HandleEvent(Key(false, key));
        Frame();
        EXPECT_FALSE(Input::BackPressed());
    }
    // Two keys with one real press each give two notifications, and the repeats add none.
    EXPECT_EQ(backs, 2);
}

class PauseLog final : public Component {
    LW_COMPONENT(PauseLog)
public:
    // Keeps every call in order instead of just the last state, so a pause announced twice would
    // show up as an extra entry.
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// Desktop window events and mobile background events feed one paused state. Components hear only
// its changes: focus loss plus minimising gives one true, restoring gives false, and the trip to
// the background and back adds true and false.
TEST_F(InputTest, MinimisingOrLosingFocusPausesAndComingBackResumes) {
    auto& log = engine->CreateObject("L").AddComponent<PauseLog>();
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    Input::HandleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
    Input::HandleEvent(window(SDL_WINDOWEVENT_MINIMIZED)); // already paused: told once
    Frame();
    EXPECT_TRUE(Input::ApplicationPaused());
    Input::HandleEvent(window(SDL_WINDOWEVENT_RESTORED));
    Frame();
    SDL_Event bg{};
    bg.type = SDL_APP_DIDENTERBACKGROUND;
    Input::HandleEvent(bg);
    Frame();
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    Input::HandleEvent(bg);
    Frame();
    EXPECT_EQ(log.calls, (std::vector<bool>{true, false, true, false}));
}

// A flyer driven by the primary pointer, as the guide is.
class PointerFlyer final : public Component {
    LW_COMPONENT(PointerFlyer)
public:
    void FixedUpdate() override {
        // The body is fetched without a null check, so the object needs a Rigidbody2D before its
        // first fixed step.
        auto* rb = GetComponent<Rigidbody2D>();
        if (Input::PointerHeld()) rb->AddForce({3, 2.5f});
        Vec2 v = rb->Velocity();
        // The limits keep the flight within -0.5 to 3 sideways and -8 to 6 vertically, however
        // long the pointer is held.
        rb->SetVelocity({Clamp(v.x, -0.5f, 3.0f), Clamp(v.y, -8.0f, 6.0f)});
    }
};

// Builds the flyer and its ground in the current scene and returns one position per frame. It goes
// through Engine::Get(), so it also works after the test has replaced the engine. Two runs are
// comparable only if each starts in a fresh scene.
std::vector<Vec3> Fly(int frames, const std::function<void(int)>& feed) {
    std::vector<Vec3> path;
    Object& guide = Engine::Get().CreateObject("Guide");
    guide.AddComponent<Rigidbody2D>().SetMass(0.1f);
    guide.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    guide.AddComponent<PointerFlyer>();
    Object& ground = Engine::Get().CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -3, 0});
    // The box is 1 high around y = -3, so its top lies at -2.5 and stops the circle of radius 0.3
    // at a height of about -2.2.
    ground.AddComponent<BoxCollider2D>().SetSize({100, 1});
    for (int i = 0; i < frames; ++i) {
        // Input goes in before the frame that consumes it, so an event fed at step i belongs to
        // frame i in both the live run and the replay.
        feed(i);
        Engine::Get().Frame(1.0 / 60.0);
        path.push_back(guide.GetTransform().Position());
    }
    return path;
}

TEST_F(InputTest, RecordedInputReplaysToIdenticalPositions) {
    const std::string file = (std::filesystem::temp_directory_path() / "lw_input_replay_test.txt").string();
    // The mouse is pressed at frames 3, 40, 77 and so on, and let go 17 frames later. The touch
    // (90 to 130) and the space bar (150 to 170) overlap some of these holds, so the recording
    // must capture the combined pointer state. The flyer itself reads only whether the pointer is
    // held.
    auto livePlay = [](int i) {
        // Taps and holds of different lengths, a second finger, the space bar, moves.
        if (i % 37 == 3) Input::InjectPointer(true, {100.0f + static_cast<float>(i), 200});
        if (i % 37 == 20) Input::InjectPointer(false, {120, 210.5f});
        if (i % 11 == 5) Input::InjectPointerMove({static_cast<float>(i) * 1.25f, 3.75f});
        if (i == 90) Input::InjectTouch(9, TouchPhase::Began, {400, 300});
        if (i == 130) Input::InjectTouch(9, TouchPhase::Ended, {410, 290});
        if (i == 150) Input::InjectSpace(true);
        if (i == 170) Input::InjectSpace(false);
    };
    ASSERT_TRUE(Input::StartRecording(file));
    // 240 frames at 60 per second make four seconds of flight.
    const std::vector<Vec3> recorded = Fly(240, livePlay);
    Input::StopRecording();

    // A fresh run: the replay alone steers; live input during it is ignored.
    engine.reset();
    // Time left over from the first run could shift the fixed steps against the frames and change
    // the path, so the clock starts afresh along with the engine.
    Time::Reset();
    engine = std::make_unique<Engine>(EngineSettings{true, false, 0});
    NewScene();
    // Started after the scene is ready and before any frame runs, so the first recorded frame
    // meets the first frame of the new flight.
    ASSERT_TRUE(Input::StartReplay(file));
    EXPECT_TRUE(Input::IsReplaying());
    const std::vector<Vec3> replayed = Fly(240, [](int i) {
        // This press is never released. If it got through, the flyer would go on being pushed
        // after frame 20, where the recorded hold ends, and the paths would part.
        if (i == 10) Input::InjectPointer(true, {1, 1});
    });
    EXPECT_TRUE(Input::ReplayFinished());
    EXPECT_FALSE(Input::IsReplaying());
    ASSERT_EQ(recorded.size(), replayed.size());
    // Compares the raw bytes with no tolerance, since a replay must match to the last bit. The
    // size check before it has to stop the test on a mismatch, or this would read past the shorter
    // path.
    EXPECT_EQ(std::memcmp(recorded.data(), replayed.data(), recorded.size() * sizeof(Vec3)), 0);
    EXPECT_NE(recorded.front(), recorded.back()); // the flight did go somewhere
    std::filesystem::remove(file);
}

SDL_Event PadButton(bool down, Uint8 button) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
}

// SDL axis values run from -32768 to 32767, and a positive value on the vertical axis means down.
// A value of 30000 is a stick pushed almost all the way.
SDL_Event PadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST_F(InputTest, KeyboardAndGamepadNavigationKeys) {
    // Each key is a bit of its own, so several keys in one frame combine with OR and the table can
    // state the exact mask it expects.
    const uint32_t up = static_cast<uint32_t>(NavKey::Up), down = static_cast<uint32_t>(NavKey::Down),
                   left = static_cast<uint32_t>(NavKey::Left), right = static_cast<uint32_t>(NavKey::Right),
                   next = static_cast<uint32_t>(NavKey::Next), previous = static_cast<uint32_t>(NavKey::Previous),
                   submit = static_cast<uint32_t>(NavKey::Submit);
    SDL_Event shiftTab = Key(true, SDLK_TAB);
    shiftTab.key.keysym.mod = KMOD_LSHIFT;
    SDL_Event altEnter = Key(true, SDLK_RETURN);
    altEnter.key.keysym.mod = KMOD_LALT;
    // The events of a case all arrive before one frame. The expected values are complete, so a
    // case with a mask of 0 also proves that no navigation key was reported.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        uint32_t nav;
        bool back;
        bool held;
    };
    // Repeats are treated differently by key: a held arrow goes on moving the focus, while a held
    // space bar must not submit again. Space and pad A both submit and hold the primary pointer,
    // so they work in menus as well as in flight.
    const Case cases[] = {
        {"arrows", {Key(true, SDLK_UP), Key(true, SDLK_LEFT)}, up | left, false, false},
        {"held arrow repeats", {Key(true, SDLK_DOWN, true)}, down, false, false},
        {"tab and shift+tab", {Key(true, SDLK_TAB), shiftTab}, next | previous, false, false},
        {"enter", {Key(true, SDLK_RETURN)}, submit, false, false},
        {"alt+enter is the fullscreen switch", {altEnter}, 0, false, false},
        {"space presses and flies", {Key(true, SDLK_SPACE)}, submit, false, true},
        {"space repeat is not a new press", {Key(true, SDLK_SPACE, true)}, 0, false, false},
        {"escape", {Key(true, SDLK_ESCAPE)}, 0, true, false},
        {"pad d-pad", {PadButton(true, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), PadButton(true, SDL_CONTROLLER_BUTTON_DPAD_UP)},
         right | up, false, false},
        {"pad A presses and flies", {PadButton(true, SDL_CONTROLLER_BUTTON_A)}, submit, false, true},
        {"pad B goes back", {PadButton(true, SDL_CONTROLLER_BUTTON_B)}, 0, true, false},
        {"pad releases do nothing", {PadButton(false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}, 0, false, false},
        {"stick pushed right steps once", {PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000), PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 31000)},
         right, false, false},
        {"stick pushed down", {PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000)}, down, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SDL_Event& e : c.events) Input::HandleEvent(e);
        Frame();
        EXPECT_EQ(Input::Frame().navPressed, c.nav);
        EXPECT_EQ(Input::BackPressed(), c.back);
        EXPECT_EQ(Input::PointerHeld(), c.held);
        // Everything up again and the stick centred, so the next case starts clean.
        Input::HandleEvent(Key(false, SDLK_SPACE));
        Input::HandleEvent(PadButton(false, SDL_CONTROLLER_BUTTON_A));
        Input::HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
        Input::HandleEvent(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
        Frame();
        // Navigation bits last a single frame, and neither releasing a button nor centring the
        // stick may produce a new one.
        EXPECT_EQ(Input::Frame().navPressed, 0u);
    }
}

TEST_F(InputTest, NavigationKeysAreRecordedAndOldRecordingsStillLoad) {
    const std::string file = (std::filesystem::temp_directory_path() / "lw_input_nav_test.txt").string();
    ASSERT_TRUE(Input::StartRecording(file));
    std::vector<uint32_t> live;
    // Frame 4 carries one key, frame 9 two keys that must share one mask, and frame 15 the back
    // key, which is kept apart from the mask. The other frames must come back as 0.
    for (int i = 0; i < 30; ++i) {
        if (i == 4) Input::InjectNav(NavKey::Right);
        if (i == 9) {
            Input::InjectNav(NavKey::Down);
            Input::InjectNav(NavKey::Submit);
        }
        if (i == 15) Input::InjectBack();
        Frame();
        live.push_back(Input::Frame().navPressed);
    }
    Input::StopRecording();
    {
        // The inner block closes this stream before the replay opens the same file.
        std::ifstream in(file);
        std::string header;
        std::getline(in, header);
        EXPECT_EQ(header, "lanternwing-input 2");
    }
    // The engine is not rebuilt here, because only input is compared. Frame numbers count from the
    // start of the recording or replay, so the frames already run do not shift the result.
    ASSERT_TRUE(Input::StartReplay(file));
    std::vector<uint32_t> replayed;
    bool backSeen = false;
    for (int i = 0; i < 30; ++i) {
        Frame();
        replayed.push_back(Input::Frame().navPressed);
        backSeen = backSeen || Input::BackPressed();
    }
    EXPECT_EQ(replayed, live);
    EXPECT_TRUE(backSeen);

    // A version 1 file (no navigation field) replays its pointer and back key.
    std::ofstream(file) << "lanternwing-input 1\nF 0 1 1 0 0 10 20 0\nF 1 0 0 1 1 10 20 0\nF 2 0 0 0 0 10 20 0\nE 3\n";
    // The unnamed stream above ends with its statement, which flushes and closes the file before
    // it is read here. After the frame number, each F line holds pressed, held, released and back,
    // then x and y, so frame 0 presses at (10, 20) and frame 1 goes back.
    ASSERT_TRUE(Input::StartReplay(file));
    Frame();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));
    Frame();
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_EQ(Input::Frame().navPressed, 0u);
    // A version 2 line with unknown navigation bits is refused.
    std::ofstream(file) << "lanternwing-input 2\nF 0 0 0 0 0 4096 1 1 0\n";
    // In version 2 the navigation mask stands between the back flag and the position, so 4096 is
    // read as a mask with a bit that no key owns.
    EXPECT_FALSE(Input::StartReplay(file));
    std::filesystem::remove(file);
}

TEST_F(InputTest, MalformedRecordingIsRefusedAndLiveInputStays) {
    const std::string file = (std::filesystem::temp_directory_path() / "lw_input_bad_test.txt").string();
    // The texts are an empty file, a foreign header, a letter in place of x, frame numbers that
    // run backwards from 3 to 2, and a touch entry with a 9 as its second value.
    for (const char* text : {"", "something else\n", "lanternwing-input 1\nF 0 1 1 0 0 x 0 0\n",
                             "lanternwing-input 1\nF 3 1 1 0 0 1 1 0\nF 2 0 0 1 0 1 1 0\n",
                             "lanternwing-input 1\nF 0 1 1 0 0 1 1 1 5 9 0 0 0 0\n"}) {
        SCOPED_TRACE(text);
        std::ofstream(file) << text;
        EXPECT_FALSE(Input::StartReplay(file));
        EXPECT_FALSE(Input::IsReplaying());
    }
    EXPECT_FALSE(Input::StartReplay(file + ".missing"));
    // After all these refusals a live press must still arrive. A replay left half started would go
    // on shutting out live input.
    Input::InjectPointer(true, {1, 1});
    Frame();
    EXPECT_TRUE(Input::PointerHeld());
    std::filesystem::remove(file);
}

// Needs no engine, since the conversion depends on nothing but its arguments. Points are scaled by
// drawable / window, and y is then flipped as a pixel row.
TEST(WindowPointTest, MousePointsBecomeDrawablePixelsOnEveryDensity) {
    struct Case {
        const char* name;
        Vec2 point, window, drawable, expected;
    };
    // At double density (100, 50) scales to (200, 100), and y becomes 1200 - 1 - 100 = 1099. At
    // one and a half, 300 becomes 450 and then 1080 - 1 - 450 = 629. A window size of zero would
    // mean dividing by zero, so the point is taken unscaled: 600 - 1 - 10 = 589.
    const Case cases[] = {
        {"same size", {100, 50}, {800, 600}, {800, 600}, {100, 549}},
        {"double density", {100, 50}, {800, 600}, {1600, 1200}, {200, 1099}},
        {"one and a half", {400, 300}, {1280, 720}, {1920, 1080}, {600, 629}},
        {"top-left corner", {0, 0}, {800, 600}, {1600, 1200}, {0, 1199}},
        {"no window size yet", {10, 10}, {0, 0}, {800, 600}, {10, 589}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec2 p = WindowPointToScreen(c.point, c.window, c.drawable);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

} // namespace
} // namespace lw::test
