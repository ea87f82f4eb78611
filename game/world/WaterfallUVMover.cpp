/*
 * Start looks up the renderer once, and Update then sets the vertical texture offset of its
 * material each frame, skipping frames without either.
 */
#include "game/world/WaterfallUVMover.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace lw {

LW_REGISTER_COMPONENT(WaterfallUVMover);

void WaterfallUVMover::Reflect(Reflector& r) {
    r.Field("speed", speed);
}

void WaterfallUVMover::Start() {
    renderer = GetComponent<Renderer>();
}

void WaterfallUVMover::Update() {
    Renderer* r = renderer.Get();
    if (!r) return;
    Material* material = r->GetMaterial();
    if (!material) return;
    // The offset comes from total game time, so frame rate does not affect it: 4 seconds at 0.75
    // give 3.0. The horizontal offset is kept.
    const Vec2 current = material->GetTextureOffset("_MainTex");
    material->SetTextureOffset("_MainTex", {current.x, static_cast<float>(Time::GameTime()) * speed});
}

} // namespace lw
