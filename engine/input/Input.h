#pragma once
// Input: the primary pointer (left mouse button, first finger, or the space bar for players without a touch
// screen), touches with phases, finger notifications, presses on objects, the back key and app pause/resume,
// and recording and replay of all of it, frame for frame.
//
// Feeding: the application loop hands every SDL event to Input::HandleEvent; tests and tools may inject
// pointer, touch and back-key input directly. Events are gathered between frames and turned into one
// InputFrame at the start of the next frame (before fixed steps), so everything in a frame sees the same input.
// While a replay runs, the recorded frames replace live input entirely.
//
// Screen positions are pixels with the origin at the bottom-left (mouse rows counted as the UI counts them).
// Two conversions go through the main camera unless a hook replaces them (without a camera a pixel is one
// world unit): ScreenToWorld(screen, distance) for a point at a distance in front of the main camera, and
// ScreenToPlane(screen) for the point on the 2D world plane (z = 0) under the pointer, used for presses on
// objects. Presses over a UI element (the UI system's hit test, or a hook) go to it, not to the world.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputRecorder.h"

union SDL_Event;

namespace lw {

class Object;

/// A finger (or the mouse) as the finger notifications report it.
/// A point of the window's own coordinates (SDL's mouse events: points from the top-left) as a screen pixel of
/// the drawable (from the bottom-left). On a high-density screen the drawable has more pixels than the window
/// has points, so the point is scaled by their ratio.
Vec2 WindowPointToScreen(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize);

struct Finger {
    int64_t id = 0;
    Vec2 screenPosition{};
    Vec2 startScreenPosition{};
    /// The finger's point at the given distance from the main camera.
    Vec3 GetWorldPosition(float distance) const;
};

class Input final : public EngineSystem {
public:
    static constexpr int64_t MOUSE_FINGER_ID = -1;

    Input();
    ~Input() override;
    /// The running engine's input system, created on first use.
    static Input& Get();

    /// One platform event from the application loop (mouse, touch, keys, window and app lifecycle).
    static void HandleEvent(const SDL_Event& event);

    // This frame's input.
    static bool PointerPressed();
    static bool PointerHeld();
    static bool PointerReleased();
    static Vec2 PointerPosition();
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static const Touch* FindTouch(int64_t fingerId);
    static bool BackPressed();
    /// The current press of the primary pointer began on a UI button (a finger or the mouse, not the space
    /// bar): the button takes it, so gameplay that reacts to any press (flying, a level's first touch) skips it.
    static bool PointerOnUi();
    /// A navigation key (arrows, Tab, Enter, Space, d-pad, gamepad A) went down this frame.
    static bool NavPressed(NavKey key);
    static bool ApplicationPaused();
    static const InputFrame& Frame();

    /// Raised at the start of a frame for each finger (or the mouse button) that went down or up.
    static Event<const Finger&>& OnFingerDown();
    static Event<const Finger&>& OnFingerUp();
    /// The back key (Escape, or the platform's back button).
    static Event<>& OnBack();

    // Conversions; by default through Camera::Main().
    using ScreenToWorldHook = std::function<Vec3(Vec2 screen, float distance)>;
    using ScreenToPlaneHook = std::function<Vec2(Vec2 screen)>;
    static void SetScreenToWorld(ScreenToWorldHook hook);
    static void SetScreenToPlane(ScreenToPlaneHook hook);
    static Vec3 ScreenToWorld(Vec2 screen, float distance);
    static Vec2 ScreenToPlane(Vec2 screen);
    /// Replaces the UI hit test (by default the UI system's topmost element): the UI object under a screen
    /// point, or null. It wins over world colliders.
    using UiHitTest = std::function<Object*(Vec2 screen)>;
    static void SetUiHitTest(UiHitTest hook);
    /// The screen size used for touch positions when no window tells it (tests, headless runs).
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();

    // Direct injection (tests, tools); it goes through the same path as platform events.
    static void InjectPointer(bool held, Vec2 screenPosition);
    static void InjectPointerMove(Vec2 screenPosition);
    static void InjectTouch(int64_t fingerId, TouchPhase phase, Vec2 screenPosition);
    static void InjectSpace(bool held);
    static void InjectBack();
    static void InjectNav(NavKey key);
    static void InjectPause(bool paused);

    // Recording and replay (see InputRecorder for the file format).
    static bool StartRecording(const std::string& path);
    static void StopRecording();
    static bool IsRecording();
    static bool StartReplay(const std::string& path);
    static void StopReplay();
    static bool IsReplaying();
    static bool ReplayFinished();

    void BeginFrame() override;

private:
    enum class RawKind : uint8_t {
        MouseDown,
        MouseUp,
        MouseMove,
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        SpaceDown,
        SpaceUp,
        PadADown,
        PadAUp,
        Nav,
        Back,
        Pause,
        Resume
    };
    struct RawEvent {
        RawKind kind;
        int64_t id;
        Vec2 position;
    };
    struct LiveTouch {
        Touch touch;
        // A finger lifted in the frame it went down shows as began, then ends in the next frame.
        bool endPending = false;
        TouchPhase endPhase = TouchPhase::Ended;
    };
    void Push(RawEvent e) { _raw.push_back(e); }
    void Feed(const SDL_Event& e);
    void BuildLiveFrame();
    void Announce();
    void DispatchPointer();
    LiveTouch* FindLive(int64_t id);
    void Begin(int64_t id, Vec2 position);
    void Move(int64_t id, Vec2 position);
    void End(int64_t id, Vec2 position, TouchPhase phase);
    void UpdateHeld();
    void TrackUiPress();

    std::vector<RawEvent> _raw;
    std::vector<RawEvent> _processing;
    InputFrame _frame;
    // Live state carried between frames.
    std::vector<LiveTouch> _live;
    std::vector<std::pair<int64_t, Vec2>> _fingerStarts;
    bool _mouseHeld = false;
    bool _spaceHeld = false;
    bool _padHeld = false;
    // The current press of the primary pointer began on a UI button.
    bool _pressOnUi = false;
    // Left-stick direction per axis (-1, 0, 1), so one push of the stick is one navigation step.
    int _stickX = 0;
    int _stickY = 0;
    bool _wasHeld = false;
    Vec2 _mousePosition{};
    bool _paused = false;
    bool _pauseChanged = false;
    Vec2 _screenSize{1280, 720};

    InputRecorder _recorder;
    Event<const Finger&> _fingerDown, _fingerUp;
    Event<> _back;
    ScreenToWorldHook _screenToWorld;
    ScreenToPlaneHook _screenToPlane;
    UiHitTest _uiHitTest;
    Object* _pressed = nullptr;
    std::shared_ptr<LifeToken> _pressedLife;
};

} // namespace lw
