#pragma once
// Canvas: the root of a screen-space UI tree, drawn over all cameras in sortOrder (higher on top).
// The canvas is laid out in reference pixels (1920x1080 by default) and scaled to the screen: the scale
// blends between matching the width and matching the height (matchWidthOrHeight 0 = width, 1 = height)
// in log space, so a 4:3 or a 21:9 window keeps the layout's proportions; anchors stretch the rest. With
// fitInside the whole reference rectangle always fits the screen (the smaller of the two scales), for a
// centred panel that must never be cut off, whatever the window's shape.
// A Canvas on an object inside another canvas starts a separate tree with its own sort order.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

class Canvas final : public Component {
    LW_COMPONENT(Canvas)
public:
    int sortOrder = 0;
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    bool fitInside = false;

    /// Screen pixels per canvas unit for a screen size.
    float ScaleFactor(int screenWidth, int screenHeight) const;
    /// The canvas size in canvas units for a screen size.
    Vec2 CanvasSize(int screenWidth, int screenHeight) const;
    /// From the last layout.
    float ScaleFactor() const { return _scale; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    float _scale = 1;
};

} // namespace lw
