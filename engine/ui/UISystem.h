#pragma once
// UISystem: lays out and draws the screen-space canvases (over all cameras, in sort order) and routes the
// pointer to them. The pointer goes to the UI first: PointerDown/PointerUp/PointerMove (screen pixels,
// origin bottom-left) return true when a UI element under the pointer took it, and world input should then
// ignore that press. HandleEvent does the same for SDL mouse and touch events.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace lw {

class Canvas;
class Material;
class Graphic;
class Object;
class Selectable;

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
    void Visit(Object& o, const UIRect& parentRect, const Mat4& parentToScreen, State state, float scale, bool root);

    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _sorted;
    std::vector<Element> _elements;
    // Weak: the element may be destroyed between a press and its release.
    WeakPtr<Selectable> _pressed;
    WeakPtr<Selectable> _hovered;
    DrawList _list;
    std::shared_ptr<Material> _material;
    RenderStats _stats;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace lw
