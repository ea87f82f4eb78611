#pragma once
// RectTransform: the rectangle of a UI element inside its parent's (or its canvas's) rectangle, by
// anchors (normalised corners in the parent), pivot (normalised point the element is placed, scaled and
// rotated around), anchored position (pivot offset from the anchors' reference point) and size delta
// (size minus the anchors' span). Units are canvas units (reference pixels); y goes up. The object's
// Transform contributes its local scale and z rotation, so tweens of either work on UI too.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    /// Overlap of two rectangles (zero size when they do not meet).
    static UIRect Intersect(const UIRect& a, const UIRect& b);
};

class RectTransform final : public Component {
    LW_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    /// Fills the parent completely (anchors at the corners, no offsets).
    void Stretch();
    /// The size after layout (anchor span plus size delta).
    Vec2 Size() const { return _size; }
    /// The rectangle in the element's own space (origin at the pivot).
    UIRect Rect() const { return {-_size.x * pivot.x, -_size.y * pivot.y, _size.x, _size.y}; }
    /// Element space to screen pixels, from the last layout.
    const Mat4& LocalToScreen() const { return _toScreen; }
    /// Screen-pixel bounds of the element's corners (axis-aligned), from the last layout.
    UIRect ScreenRect() const;
    /// Screen pixels to the element's own space.
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const { return Rect().Contains(ScreenToLocal(screen)); }

    /// Lays the element out inside a parent rectangle given in the parent's space; called by the UI system.
    void Layout(const UIRect& parentRect, const Mat4& parentToScreen);

    void Reflect(Reflector& r) override;

private:
    Vec2 _size{100, 100};
    Mat4 _toScreen;
};

} // namespace lw
