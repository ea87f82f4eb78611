/*
 * Gathers SDL events and injected input into one InputFrame per frame, which the polling getters,
 * the UI, the finger events and the pointer handlers all read. Feed and the Inject methods turn
 * input into raw events in a queue; BeginFrame drains it, lets a replay replace the result,
 * records it, applies a pause change, then passes the frame to the UI and to Announce. Touches
 * persist between frames in _live, so that phases and movement can be worked out from one frame to
 * the next. Screen positions are in pixels with y growing upwards.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/PointerHandler.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace lw {

namespace {

// A touch that is no longer down stays listed for the one frame that reports its end;
// BuildLiveFrame drops it at the start of the next.
bool IsDown(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
}

// GetTouch returns a reference, so an index out of range needs an object that outlives the call.
const Touch NO_TOUCH{};

} // namespace

Vec3 Finger::GetWorldPosition(float distance) const {
    return Input::ScreenToWorld(screenPosition, distance);
}

Input::Input() {
    // Room for a usual frame's events and touches is set aside here so that play does not
    // allocate; larger bursts still grow the vectors.
    _raw.reserve(64);
    _processing.reserve(64);
    _live.reserve(10);
    _frame.touches.reserve(10);
    _fingerStarts.reserve(10);
}

Input::~Input() {
    _recorder.StopRecording();
}

Input& Input::Get() {
    return Engine::Get().System<Input>();
}

void Input::HandleEvent(const SDL_Event& event) {
    // Events that arrive before the engine exists are dropped, since there is no Input system to
    // queue them in.
    if (Engine::Exists()) Get().Feed(event);
}

// SDL counts y down from the top, the game up from the bottom. With a 400x300 window and an
// 800x600 drawable, the point (100, 50) scales by 2 and becomes (200, 600 - 1 - 100) = (200, 499).
// The 1 makes the top row the last pixel, 599, rather than 600. A window side of zero falls back
// to a scale of 1.
Vec2 WindowPointToScreen(Vec2 p, Vec2 window, Vec2 drawable) {
    const float sx = window.x > 0 ? drawable.x / window.x : 1, sy = window.y > 0 ? drawable.y / window.y : 1;
    return {p.x * sx, drawable.y - 1 - p.y * sy};
}

void Input::Feed(const SDL_Event& e) {
    // The window's size in points, and the screen's in drawable pixels (what the game draws and lays out in).
    Vec2 windowPoints{};
    // Refreshes both sizes and has to run before a position is converted. The window's size is a
    // first guess for the screen, replaced by the render system's size when it has one. If the
    // window id is unknown, as with a made-up event, the points equal the screen size and the
    // scale comes out as 1.
    auto measure = [this, &windowPoints](uint32_t windowId) {
        if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
            int width = 0, height = 0;
            SDL_GetWindowSize(w, &width, &height);
            windowPoints = {static_cast<float>(width), static_cast<float>(height)};
            _screenSize = windowPoints;
        }
        if (auto* rs = Engine::Get().FindSystem<RenderSystem>(); rs && rs->ScreenHeight() > 0)
            _screenSize = {static_cast<float>(rs->ScreenWidth()), static_cast<float>(rs->ScreenHeight())};
        if (windowPoints.x <= 0) windowPoints = _screenSize;
    };
    auto mouse = [&](uint32_t windowId, int x, int y) {
        measure(windowId);
        return WindowPointToScreen({static_cast<float>(x), static_cast<float>(y)}, windowPoints, _screenSize);
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse events made up from touches would count the finger twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Push({e.type == SDL_MOUSEBUTTONDOWN ? RawKind::MouseDown : RawKind::MouseUp, MOUSE_FINGER_ID,
              mouse(e.button.windowID, e.button.x, e.button.y)});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Push({RawKind::MouseMove, MOUSE_FINGER_ID, mouse(e.motion.windowID, e.motion.x, e.motion.y)});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        measure(e.tfinger.windowID);
        // SDL gives finger positions as fractions of the window from its top left, so no point
        // size is needed: 0.25 down a 600 pixel screen is y = 450.
        const Vec2 p{e.tfinger.x * _screenSize.x, (1 - e.tfinger.y) * _screenSize.y};
        const RawKind k = e.type == SDL_FINGERDOWN ? RawKind::FingerDown
                          : e.type == SDL_FINGERUP ? RawKind::FingerUp
                                                   : RawKind::FingerMove;
        Push({k, static_cast<int64_t>(e.tfinger.fingerId), p});
        break;
    }
    case SDL_KEYDOWN: {
        const SDL_Keycode key = e.key.keysym.sym;
        // Held arrows and Tab repeat, so a player can sweep along a row of buttons.
        auto nav = [this](NavKey k) { Push({RawKind::Nav, static_cast<int64_t>(k), {}}); };
        switch (key) {
        case SDLK_UP: nav(NavKey::Up); break;
        case SDLK_DOWN: nav(NavKey::Down); break;
        case SDLK_LEFT: nav(NavKey::Left); break;
        case SDLK_RIGHT: nav(NavKey::Right); break;
        case SDLK_TAB: nav((e.key.keysym.mod & KMOD_SHIFT) != 0 ? NavKey::Previous : NavKey::Next); break;
        default: break;
        }
        // Past this point a held key counts once: repeats must not submit again, go back again or
        // queue another space press.
        if (e.key.repeat) break;
        if (key == SDLK_SPACE) {
            // Space plays two parts: the held state that feeds the pointer and a Submit for the
            // focused button. The release matters to the first alone, so SDL_KEYUP queues just
            // SpaceUp.
            Push({RawKind::SpaceDown, 0, {}});
            nav(NavKey::Submit);
        }
        // Enter pressed with Alt is left out and does not submit.
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) == 0) nav(NavKey::Submit);
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) Push({RawKind::Back, 0, {}});
        break;
    }
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_SPACE) Push({RawKind::SpaceUp, 0, {}});
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Opening the controller is what makes SDL send its button events.
        if (SDL_IsGameController(e.cdevice.which)) SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(pad);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        auto nav = [this](NavKey k) { Push({RawKind::Nav, static_cast<int64_t>(k), {}}); };
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            // A flies like the space bar and presses the focused button.
            Push({down ? RawKind::PadADown : RawKind::PadAUp, 0, {}});
            if (down) nav(NavKey::Submit);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            if (down) Push({RawKind::Back, 0, {}});
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: if (down) nav(NavKey::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: if (down) nav(NavKey::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: if (down) nav(NavKey::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: if (down) nav(NavKey::Right); break;
        default: break;
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const bool horizontal = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        if (!horizontal && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        // Hysteresis: a push past 60 % steps once; the stick must come back under 30 % before the next step.
        const float v = static_cast<float>(e.caxis.value) / 32767.0f;
        int& state = horizontal ? _stickX : _stickY;
        // Between the two thresholds the old direction is kept. A value of 20000 is about 0.61 and
        // steps; falling to 15000, about 0.46, changes nothing; 9000, about 0.27, resets to 0 so
        // the next push steps again. A jump straight from one side to the other also steps, since
        // the direction differs from the stored one.
        int dir = v > 0.6f ? 1 : v < -0.6f ? -1 : state;
        if (std::abs(v) < 0.3f) dir = 0;
        if (dir != state && dir != 0) {
            // SDL's stick y is positive downwards, so a positive vertical direction means Down.
            const NavKey k = horizontal ? (dir > 0 ? NavKey::Right : NavKey::Left) : (dir > 0 ? NavKey::Down : NavKey::Up);
            Push({RawKind::Nav, static_cast<int64_t>(k), {}});
        }
        state = dir;
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            _screenSize = {static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)};
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Minimising and losing focus can both arrive for one action; BuildLiveFrame ignores a
            // pause that changes nothing, so duplicates are harmless here.
            Push({RawKind::Pause, 0, {}});
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Push({RawKind::Resume, 0, {}});
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        Push({RawKind::Pause, 0, {}});
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        Push({RawKind::Resume, 0, {}});
        break;
    default:
        break;
    }
}

// The pointer leads into _live and is valid until that vector next grows or shrinks.
Input::LiveTouch* Input::FindLive(int64_t id) {
    for (LiveTouch& t : _live)
        if (t.touch.fingerId == id) return &t;
    return nullptr;
}

// A finger id already listed is reused rather than added twice. Resetting the entry also clears a
// pending end, so a tap followed by a new press in the same batch becomes one touch that has just
// begun.
void Input::Begin(int64_t id, Vec2 p) {
    LiveTouch* t = FindLive(id);
    if (!t) {
        _live.push_back({});
        t = &_live.back();
    }
    *t = LiveTouch{};
    t->touch = {id, TouchPhase::Began, p, {}};
}

void Input::Move(int64_t id, Vec2 p) {
    LiveTouch* t = FindLive(id);
    if (!t || !IsDown(t->touch) || t->endPending) return;
    // Movements add up: two events of 3 and 4 pixels in one frame give a delta of 7. A touch that
    // began this frame keeps its Began phase even if it moves, so that readers do not miss the
    // start.
    t->touch.deltaPosition += p - t->touch.position;
    t->touch.position = p;
    if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
}

void Input::End(int64_t id, Vec2 p, TouchPhase phase) {
    LiveTouch* t = FindLive(id);
    if (!t || !IsDown(t->touch) || t->endPending) return;
    t->touch.deltaPosition += p - t->touch.position;
    t->touch.position = p;
    // A touch has one phase per frame, so a press and release in the same batch are spread over
    // two: this frame reports Began, and the next BuildLiveFrame turns it into Ended or Cancelled.
    // Without the delay a quick tap would never be seen to begin.
    if (t->touch.phase == TouchPhase::Began) {
        t->endPending = true;
        t->endPhase = phase;
    } else {
        t->touch.phase = phase;
    }
}

// Folds the mouse, the space bar, the gamepad's A button and the fingers into one pointer and sets
// its edges when the combined state changes. A second finger landing while the first is down
// therefore makes no new press, and lifting one of two makes no release.
void Input::UpdateHeld() {
    bool held = _mouseHeld || _spaceHeld || _padHeld;
    for (const LiveTouch& t : _live)
        if (t.touch.fingerId != MOUSE_FINGER_ID && IsDown(t.touch) && !t.endPending) held = true;
    if (held && !_wasHeld) _frame.pointerPressed = true;
    if (!held && _wasHeld) _frame.pointerReleased = true;
    _wasHeld = held;
}

void Input::BuildLiveFrame() {
    // Touches whose end was reported last frame go first. Doing this after the loop below would
    // also drop the delayed ends before anyone saw them.
    std::erase_if(_live, [](const LiveTouch& t) { return !IsDown(t.touch); });
    for (LiveTouch& t : _live) {
        t.touch.deltaPosition = {};
        if (t.endPending) {
            t.touch.phase = t.endPhase;
            t.endPending = false;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
    _frame.pointerPressed = _frame.pointerReleased = _frame.backPressed = false;
    _frame.navPressed = 0;
    // Swapping keeps the capacity of both buffers and leaves an empty queue for events that arrive
    // after this batch.
    _processing.swap(_raw);
    _raw.clear();
    for (const RawEvent& e : _processing) {
        switch (e.kind) {
        case RawKind::MouseDown:
            _mouseHeld = true;
            _mousePosition = e.position;
            Begin(MOUSE_FINGER_ID, e.position);
            break;
        case RawKind::MouseUp:
            _mouseHeld = false;
            _mousePosition = e.position;
            End(MOUSE_FINGER_ID, e.position, TouchPhase::Ended);
            break;
        case RawKind::MouseMove:
            _mousePosition = e.position;
            Move(MOUSE_FINGER_ID, e.position);
            break;
        case RawKind::FingerDown:
            Begin(e.id, e.position);
            break;
        case RawKind::FingerMove:
            Move(e.id, e.position);
            break;
        case RawKind::FingerUp:
            End(e.id, e.position, TouchPhase::Ended);
            break;
        case RawKind::FingerCancel:
            End(e.id, e.position, TouchPhase::Cancelled);
            break;
        case RawKind::SpaceDown:
            _spaceHeld = true;
            break;
        case RawKind::SpaceUp:
            _spaceHeld = false;
            break;
        case RawKind::PadADown:
            _padHeld = true;
            break;
        case RawKind::PadAUp:
            _padHeld = false;
            break;
        case RawKind::Nav:
            // Keys are combined bit by bit, so several pressed in one frame all register, and the
            // mask drops bits that are not navigation keys.
            _frame.navPressed |= static_cast<uint32_t>(e.id) & NAV_KEY_MASK;
            break;
        case RawKind::Back:
            _frame.backPressed = true;
            break;
        case RawKind::Pause:
        case RawKind::Resume: {
            const bool paused = e.kind == RawKind::Pause;
            // Repeated pauses or resumes collapse into one change. BeginFrame applies it later,
            // after the frame is complete.
            if (paused != _paused) {
                _paused = paused;
                _pauseChanged = true;
            }
            break;
        }
        }
        // Runs after each event rather than once at the end: a press and release in one batch
        // leave the final state unchanged, and comparing only that would lose both edges.
        UpdateHeld();
    }
    _processing.clear();
    _frame.pointerHeld = _wasHeld;
    // The pointer is the mouse, or else the first finger on the screen.
    _frame.pointerPosition = _mousePosition;
    // A finger that ended this frame is still in _live, so on release the pointer stands where the
    // finger lifted. With no finger listed it is the last mouse position.
    if (!_mouseHeld)
        for (const LiveTouch& t : _live)
            if (t.touch.fingerId != MOUSE_FINGER_ID) {
                _frame.pointerPosition = t.touch.position;
                break;
            }
    _frame.touches.clear();
    for (const LiveTouch& t : _live)
        _frame.touches.push_back(t.touch);
}

void Input::TrackUiPress() {
    // A finger or the mouse pressing a button: the press is the button's. The game's own uses of the pointer
    // (flying, the first touch of a level) ask PointerOnUi and leave it alone; drags that may start on a
    // button (scrolling a map) still see it. The space bar and the gamepad are not at a place.
    if (_frame.pointerPressed) {
        bool fromTouch = false;
        // A touch beginning in this frame tells a press at a place from one by space or gamepad.
        // The mouse counts too, as its press also adds a touch.
        for (const Touch& t : _frame.touches) fromTouch = fromTouch || t.phase == TouchPhase::Began;
        auto* ui = Engine::Get().FindSystem<UISystem>();
        // A custom UI hit test turns this off, and an element without a handler does not claim the
        // press.
        _pressOnUi = fromTouch && !_uiHitTest && ui && ui->Raycast(_frame.pointerPosition).handler;
    } else if (!_frame.pointerHeld) {
        // The answer stays the same for the whole hold and clears in the first frame with neither
        // press nor hold. For an ordinary press that is the release frame, so PointerOnUi is
        // already false there.
        _pressOnUi = false;
    }
}

void Input::BeginFrame() {
    // Built even during a replay, so live events are drained instead of piling up, and pausing
    // still follows the real window.
    BuildLiveFrame();
    if (_recorder.IsReplaying()) _recorder.NextReplayFrame(_frame);
    // Has to follow the replay, since it reads the frame's press and position; the recording then
    // stores the frame as the game will see it.
    TrackUiPress();
    _recorder.Record(_frame);
    if (_pauseChanged) {
        // Cleared before the call so that one change is applied once.
        _pauseChanged = false;
        Engine::Get().SetApplicationPaused(_paused);
    }
    // The UI reads the same (possibly replayed) frame: taps and focus keys press its buttons.
    if (auto* ui = Engine::Get().FindSystem<UISystem>()) ui->ProcessInput(_frame);
    // Comes after the UI, so listeners and handlers run when the UI has already dealt with this
    // frame.
    Announce();
}

void Input::Announce() {
    for (const Touch& t : _frame.touches) {
        if (t.phase == TouchPhase::Began) {
            // An id can be used again, so an old start is removed first and each finger keeps a
            // single entry.
            std::erase_if(_fingerStarts, [&](const auto& s) { return s.first == t.fingerId; });
            _fingerStarts.emplace_back(t.fingerId, t.position);
            _fingerDown.Raise(Finger{t.fingerId, t.position, t.position});
        }
    }
    for (const Touch& t : _frame.touches) {
        if (IsDown(t)) continue;
        // The release position stands in when no start was noted, for example when a replayed
        // frame ends a finger that never began.
        Vec2 start = t.position;
        for (const auto& s : _fingerStarts)
            if (s.first == t.fingerId) start = s.second;
        std::erase_if(_fingerStarts, [&](const auto& s) { return s.first == t.fingerId; });
        _fingerUp.Raise(Finger{t.fingerId, t.position, start});
    }
    if (_frame.backPressed) _back.Raise();
    DispatchPointer();
}

namespace {

Object* WorldObjectAt(Vec2 world) {
    PhysicsWorld* physics = Engine::Get().FindSystem<PhysicsWorld>();
    if (!physics) return nullptr;
    Collider2D* c = physics->OverlapPoint(world);
    return c ? &c->GetObject() : nullptr;
}

// Handlers may add or remove components while this runs. Indexing survives a reallocation that
// would break iterators, the count taken at the start keeps new components out of this pass, and
// the second bound stops the loop if the list shrinks.
template <class Fn> void ForHandlers(Object& o, Fn&& fn) {
    if (!o.ActiveInHierarchy()) return;
    const auto& comps = o.Components();
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component& c = *comps[i];
        if (!c.IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<IPointerHandler*>(&c)) fn(*h);
    }
}

} // namespace

void Input::DispatchPointer() {
    // Works on edges alone: moving a held pointer reaches no handler.
    if (!_frame.pointerPressed && !_frame.pointerReleased) return;
    const Vec2 screen = _frame.pointerPosition;
    const Vec2 world = ScreenToPlane(screen);
    // A custom hit test replaces the UI system's raycast, and the physics world is asked only when
    // the UI finds nothing. A plain graphic without a handler thus still shields the objects
    // behind it.
    auto objectAt = [&]() -> Object* {
        if (_uiHitTest) {
            if (Object* ui = _uiHitTest(screen)) return ui;
        } else if (auto* ui = Engine::Get().FindSystem<UISystem>()) {
            // The UI handles its own presses; what lies under one of its elements is not pressed.
            if (Graphic* g = ui->Raycast(screen).graphic) return &g->GetObject();
        }
        return WorldObjectAt(world);
    };
    if (_frame.pointerPressed) {
        Object* target = objectAt();
        _pressed = target;
        // The release may come many frames later, when the object could be gone. The life record
        // outlasts it and is checked before the raw pointer is used.
        _pressedLife = target ? target->Life() : nullptr;
        if (target) {
            PointerEventData data{screen, world, target};
            ForHandlers(*target, [&](IPointerHandler& h) { h.OnPointerDown(data); });
        }
    }
    if (_frame.pointerReleased && _pressed) {
        Object* pressed = _pressedLife && _pressedLife->alive ? _pressed : nullptr;
        // The press is forgotten before any handler runs, so it cannot be delivered twice.
        _pressed = nullptr;
        _pressedLife.reset();
        if (pressed) {
            PointerEventData data{screen, world, pressed};
            ForHandlers(*pressed, [&](IPointerHandler& h) { h.OnPointerUp(data); });
            // A click needs the release to land on the object that was pressed; dragging off it
            // gives OnPointerUp without a click. The hit test runs anew after OnPointerUp, so an
            // object that handler hid or moved away gets no click.
            if (objectAt() == pressed) ForHandlers(*pressed, [&](IPointerHandler& h) { h.OnPointerClick(data); });
        }
    }
}

bool Input::PointerPressed() {
    return Get()._frame.pointerPressed;
}
bool Input::PointerHeld() {
    return Get()._frame.pointerHeld;
}
bool Input::PointerReleased() {
    return Get()._frame.pointerReleased;
}
Vec2 Input::PointerPosition() {
    return Get()._frame.pointerPosition;
}
int Input::TouchCount() {
    return static_cast<int>(Get()._frame.touches.size());
}
const Touch& Input::GetTouch(int index) {
    const auto& t = Get()._frame.touches;
    return index >= 0 && static_cast<size_t>(index) < t.size() ? t[static_cast<size_t>(index)] : NO_TOUCH;
}
// The result points into the frame's touch list, which the next BeginFrame rebuilds, so keep the
// id rather than the pointer. Null means the finger is not in this frame.
const Touch* Input::FindTouch(int64_t fingerId) {
    for (const Touch& t : Get()._frame.touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}
bool Input::BackPressed() {
    return Get()._frame.backPressed;
}
bool Input::PointerOnUi() {
    return Get()._pressOnUi;
}
bool Input::NavPressed(NavKey key) {
    return Get()._frame.NavPressed(key);
}
// Reports the state from live events, which a replay does not change.
bool Input::ApplicationPaused() {
    return Get()._paused;
}
const InputFrame& Input::Frame() {
    return Get()._frame;
}

Event<const Finger&>& Input::OnFingerDown() {
    return Get()._fingerDown;
}
Event<const Finger&>& Input::OnFingerUp() {
    return Get()._fingerUp;
}
Event<>& Input::OnBack() {
    return Get()._back;
}

void Input::SetScreenToWorld(ScreenToWorldHook hook) {
    Get()._screenToWorld = std::move(hook);
}
void Input::SetScreenToPlane(ScreenToPlaneHook hook) {
    Get()._screenToPlane = std::move(hook);
}
// An installed hook comes first, then the main camera; with neither, screen coordinates pass
// through unchanged.
Vec3 Input::ScreenToWorld(Vec2 screen, float distance) {
    Input& in = Get();
    if (in._screenToWorld) return in._screenToWorld(screen, distance);
    if (Camera* cam = Camera::Main()) return cam->ScreenToWorldPoint({screen.x, screen.y, distance});
    return {screen.x, screen.y, distance};
}
Vec2 Input::ScreenToPlane(Vec2 screen) {
    Input& in = Get();
    if (in._screenToPlane) return in._screenToPlane(screen);
    if (Camera* cam = Camera::Main()) {
        // Where the ray from the camera through the pixel meets the plane z = 0.
        const Vec3 a = cam->ScreenToWorldPoint({screen.x, screen.y, 1});
        const Vec3 b = cam->ScreenToWorldPoint({screen.x, screen.y, 2});
        // Two points on the ray give its direction. With a.z = -9 and b.z = -8, t is 9 / 1 = 9,
        // and a.z + 9 * 1 lands on 0. Equal depths mean the ray runs parallel to the plane and
        // never meets it, so the x and y of the first point are used instead of dividing by zero.
        if (b.z != a.z) {
            const float t = -a.z / (b.z - a.z);
            return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
        return {a.x, a.y};
    }
    return screen;
}
void Input::SetUiHitTest(UiHitTest hook) {
    Get()._uiHitTest = std::move(hook);
}
void Input::SetScreenSize(Vec2 pixels) {
    Get()._screenSize = pixels;
}
Vec2 Input::ScreenSize() {
    return Get()._screenSize;
}

// Injected input joins the same queue as real events and takes effect at the next BeginFrame.
// Positions must already be screen pixels counted from the bottom, because the conversion in Feed
// is skipped.
void Input::InjectPointer(bool held, Vec2 p) {
    Get().Push({held ? RawKind::MouseDown : RawKind::MouseUp, MOUSE_FINGER_ID, p});
}
void Input::InjectPointerMove(Vec2 p) {
    Get().Push({RawKind::MouseMove, MOUSE_FINGER_ID, p});
}
void Input::InjectTouch(int64_t id, TouchPhase phase, Vec2 p) {
    switch (phase) {
    case TouchPhase::Began:
        Get().Push({RawKind::FingerDown, id, p});
        break;
    case TouchPhase::Moved:
    // Stationary is queued as a move, so a touch already resting is reported as Moved with
    // whatever delta results, even zero.
    case TouchPhase::Stationary:
        Get().Push({RawKind::FingerMove, id, p});
        break;
    case TouchPhase::Ended:
        Get().Push({RawKind::FingerUp, id, p});
        break;
    case TouchPhase::Cancelled:
        Get().Push({RawKind::FingerCancel, id, p});
        break;
    }
}
void Input::InjectSpace(bool held) {
    // Sets the held state alone; unlike the real key it queues no Submit, which takes a separate
    // InjectNav.
    Get().Push({held ? RawKind::SpaceDown : RawKind::SpaceUp, 0, {}});
}
void Input::InjectBack() {
    Get().Push({RawKind::Back, 0, {}});
}
void Input::InjectNav(NavKey key) {
    Get().Push({RawKind::Nav, static_cast<int64_t>(key), {}});
}
void Input::InjectPause(bool paused) {
    Get().Push({paused ? RawKind::Pause : RawKind::Resume, 0, {}});
}

bool Input::StartRecording(const std::string& path) {
    return Get()._recorder.StartRecording(path);
}
void Input::StopRecording() {
    Get()._recorder.StopRecording();
}
bool Input::IsRecording() {
    return Get()._recorder.IsRecording();
}
bool Input::StartReplay(const std::string& path) {
    // A started replay takes over at the next BeginFrame; the current frame stays as it is.
    return Get()._recorder.StartReplay(path);
}
void Input::StopReplay() {
    Get()._recorder.StopReplay();
}
bool Input::IsReplaying() {
    return Get()._recorder.IsReplaying();
}
bool Input::ReplayFinished() {
    return Get()._recorder.ReplayFinished();
}

} // namespace lw
