/*
 * Turns a screen size into a canvas scale and size, and enters the canvas in the UI system while
 * it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UISystem.h"

namespace lw {

LW_REGISTER_COMPONENT(Canvas);

void Canvas::Reflect(Reflector& r) {
    r.Field("sortOrder", sortOrder);
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
    r.Field("fitInside", fitInside);
}

float Canvas::ScaleFactor(int w, int h) const {
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    float m = Clamp01(matchWidthOrHeight);
    // A 960x1080 screen against 1920x1080 gives logs of -1 and 0: halfway is -0.5, a scale of
    // about 0.71, while fitInside takes -1, a scale of 0.5.
    float lw = std::log2(static_cast<float>(std::max(1, w)) / rw);
    float lh = std::log2(static_cast<float>(std::max(1, h)) / rh);
    if (fitInside) return std::exp2(std::min(lw, lh));
    return std::exp2(Lerp(lw, lh, m));
}

Vec2 Canvas::CanvasSize(int w, int h) const {
    float s = ScaleFactor(w, h);
    return {static_cast<float>(w) / s, static_cast<float>(h) / s};
}

void Canvas::OnEnable() {
    if (Engine::Exists()) Engine::Get().System<UISystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // Looked up with a null check, so disabling works without a UI system.
    if (Engine::Exists())
        if (auto* ui = Engine::Get().FindSystem<UISystem>()) ui->RemoveCanvas(*this);
}

} // namespace lw
