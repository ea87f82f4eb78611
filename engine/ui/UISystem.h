#pragma once
// UISystem: lays out and draws the screen-space canvases (over all cameras, in sort order) and routes the
// pointer to them. The pointer goes to the UI first: PointerDown/PointerUp/PointerMove (screen pixels,
// origin bottom-left) return true when a UI element under the pointer took it, and world input should then
// ignore that press. HandleEvent does the same for SDL mouse and touch events. In the running game the input
// system hands every frame to ProcessInput instead, so recorded input presses the same buttons on replay.
//
// Focus (keyboard, gamepad, switch access): every active, interactable button that a press at its centre
// would reach is focusable. Arrow keys and the d-pad move the focus to the nearest focusable element in that
// direction on screen (spatial navigation); Tab and Shift+Tab walk them in reading order; Enter, Space and the
// gamepad's A press the focused one. A screen names the element focused when it opens with SetFocus. The
// focused element is drawn with a ring over it. Objects of the world that take presses (a collider with a
// pointer handler, such as the world map's level buttons) are focusable too when they are on screen and not
// under the interface; pressing one gives it the press, release and click a tap would.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/input/InputFrame.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace lw {

class Canvas;
class Material;
class Graphic;
class Object;
class Selectable;
struct Sprite;
struct UIDrawContext;

class UISystem final : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;

    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);

    /// Lays every canvas out for the current screen size and collects the elements in draw order.
    void Refresh();
    /// Lays out and collects every visible element into the list; false when there is nothing to draw.
    bool Emit();
    /// Draws the canvases into the bound target (the renderer calls it after the cameras).
    void Draw();
    /// Adds what Draw would draw to a frame's hash (render on change); true when it animates by itself.
    bool Hash(FrameHash& hash);

    struct Hit {
        Graphic* graphic = nullptr;
        Selectable* handler = nullptr;
    };
    /// The topmost element that takes the pointer at a screen point (lays the canvases out first).
    Hit Raycast(Vec2 screen);
    bool IsPointerOverUI(Vec2 screen) { return Raycast(screen).graphic != nullptr; }

    bool PointerDown(Vec2 screen);
    bool PointerUp(Vec2 screen);
    bool PointerMove(Vec2 screen);
    /// Feeds SDL mouse and touch events; true when the UI took the event.
    bool HandleEvent(const SDL_Event& event);

    /// Lets go of the element a finger is pressing without clicking it (a press that became a drag of the
    /// world under it, such as the world map's scroll).
    void CancelPress();
    /// One frame of input: presses and releases of every touch (the mouse included), hover, and focus keys.
    void ProcessInput(const InputFrame& frame);

    /// Focuses an element (null clears the focus). The focus is dropped when the element stops being focusable.
    void SetFocus(Selectable* element);
    /// The focused element, or null.
    Selectable* Focused();
    /// The focusable elements in reading order (top row first, left to right).
    std::vector<Selectable*> Focusables();
    /// Raised when the focus moves to another interface element (null: to none or to a world object), so a
    /// screen can scroll the focused element into view.
    Event<Selectable*> onFocusChanged;
    /// Focuses an object of the world that takes presses (null clears the focus).
    void SetFocus(Object* worldObject);
    /// The focused world object, or null.
    Object* FocusedObject();
    /// Moves or presses the focus by NavKey bits; true when something happened.
    bool Navigate(uint32_t navKeys);
    /// The screen rectangle of a selectable (its RectTransform), in pixels.
    static UIRect ScreenRectOf(const Selectable& element);

    const RenderStats& LastDrawStats() const { return _stats; }

private:
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocks = true;
        bool clipped = false;
        UIRect clip;
        Selectable* handler = nullptr;
    };
    struct Element {
        Graphic* graphic;
        Selectable* handler;
        const RectTransform* rect;
        State state;
        float scale;
    };
    Hit RaycastLaidOut(Vec2 screen) const;
    struct Target {
        Selectable* ui = nullptr;
        Object* world = nullptr;
        UIRect rect;
    };
    bool IsFocusable(const Selectable& s) const;
    void FocusablesLaidOut(std::vector<Selectable*>& out) const;
    void CollectTargets(std::vector<Target>& out) const;
    bool WorldRect(Object& o, UIRect& rect) const;
    bool IsWorldFocusable(Object& o, UIRect* rect) const;
    void PressWorld(Object& o, const UIRect& rect);
    void DrawFocusRing(int& order);
    /// The ring around the rectangle r of the context's space.
    void EmitFocusRing(const UIDrawContext& ctx, const UIRect& r);
    void Visit(Object& o, const UIRect& parentRect, const Mat4& parentToScreen, State state, float scale, bool root);

    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _sorted;
    std::vector<Element> _elements;
    // Weak: the element may be destroyed between a press and its release.
    WeakPtr<Selectable> _pressed;
    WeakPtr<Selectable> _hovered;
    WeakPtr<Selectable> _focused;
    WeakPtr<Object> _focusedWorld;
    std::vector<Selectable*> _focusables;
    std::vector<Target> _targets;
    Vec2 _lastPointer{-1, -1};
    DrawList _list;
    std::shared_ptr<Material> _material;
    std::shared_ptr<Material> _flatMaterial;
    std::shared_ptr<Sprite> _focusRingSprite;
    RenderStats _stats;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace lw
