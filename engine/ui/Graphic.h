#pragma once
// Graphic: base of the UI elements that draw (Image, Text). Holds the colour, whether the element takes
// the pointer, and the tint a button or toggle sets for its state. UIQuad is the one drawing primitive:
// a rectangle in the element's own space, clipped to the active masks, added to the canvas's draw list.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace lw {

class DrawList;
class Material;
class Texture;

/// What a graphic needs to draw itself.
struct UIDrawContext {
    DrawList* list = nullptr;
    const Material* material = nullptr;
    /// For quads without a texture: flat colour, no texture read.
    const Material* flatMaterial = nullptr;
    const RectTransform* rect = nullptr;
    /// Group alpha of the tree above.
    float alpha = 1;
    /// Screen-pixel clip rectangle of the masks above, when clipped.
    bool clipped = false;
    UIRect clip;
    /// Screen pixels per canvas unit.
    float scale = 1;
    /// Running draw order (keeps the hierarchy order through the list's sort).
    int* order = nullptr;

    /// Adds the rectangle (x0, y0)-(x1, y1) of element space with texture coordinates u0 v0 - u1 v1; without a
    /// texture it is drawn in flat colour.
    void Quad(float x0, float y0, float x1, float y1, Vec4 uv, Color color, const Texture* texture) const;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    /// Set by a button or toggle for its state; multiplies color.
    Color stateTint = Color::White();
    /// Set by a toggle for its checkmark; multiplies alpha.
    float alphaMultiplier = 1;

    Color DrawColor(float groupAlpha) const;
    virtual void Emit(const UIDrawContext& context) = 0;
    void Reflect(Reflector& r) override;
};

} // namespace lw
