/*
 * Projects a world point through the main camera and writes the result into the object's own
 * RectTransform, converted from screen pixels to canvas units.
 */
#include "engine/ui/WorldAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace lw {

LW_REGISTER_COMPONENT(WorldAnchor);

void WorldAnchor::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("worldDiameter", worldDiameter);
    r.Field("minScreenShare", minScreenShare);
}

void WorldAnchor::Place() {
    Camera* camera = Camera::Main();
    auto* rect = GetObject().GetComponent<RectTransform>();
    Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    if (!camera || !rect || !canvas || !target) return;
    const Vec3 world = target->GetTransform().Position();
    const Vec3 centre = camera->WorldToScreenPoint(world);
    // One world radius along x, so the horizontal pixel distance to centre is the radius on
    // screen.
    const Vec3 edge = camera->WorldToScreenPoint(world + Vec3{worldDiameter * 0.5f, 0, 0});
    const float scale = canvas->ScaleFactor(camera->PixelWidth(), camera->PixelHeight());
    if (scale <= 0) return;
    // A pixel radius of 30, share 0.1, height 1000 and scale 2 give max(60, 100) / 2 = 50.
    const float diameter = std::max(2 * std::fabs(edge.x - centre.x), minScreenShare * static_cast<float>(camera->PixelHeight())) / scale;
    // Coinciding anchors make sizeDelta the whole size.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {centre.x / scale, centre.y / scale};
    rect->sizeDelta = {diameter, diameter};
}

} // namespace lw
