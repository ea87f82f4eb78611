/*
 * Turns an object into a following member of the swarm and tints its centre particles by the
 * light. Start hides the wisp's light, adds the steering behaviour and schedules the removal of
 * the centre sprite. GetModifiers decides which forces steer the wisp, depending on whether the
 * guide has started. SwarmView calls UpdateColor from its physics step.
 */
#include "game/gameplay/SwarmWisp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/EllipseMovementModifier.h"
#include "game/gameplay/FollowGuideModifier.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/ShapeTestModifier.h"
#include "game/gameplay/SwarmView.h"
#include "game/gameplay/WispParticles.h"

namespace lw {

LW_REGISTER_COMPONENT(SwarmWisp);

void SwarmWisp::Reflect(Reflector& r) {
    BaseWisp::Reflect(r);
    r.Field("lightWispColor", lightWispColor);
    r.Field("darkWispParticleColor", darkWispParticleColor);
}

void SwarmWisp::Start() {
    if (LightRenderer) LightRenderer->SetEnabled(false);
    AddDroneBehaviour();
    ExecuteDelayed(*this, REMOVE_CENTER_SPRITE_DELAY, [this] { RemoveCenterSprite(); });
}

// Without a guide the list is empty. The guide's state is read when the list is built: following
// comes first, then the wobble if it has started, otherwise the formation if there is a swarm.
WispStearingBehaviour::ModifierList SwarmWisp::GetModifiers(WispStearingBehaviour& steering) {
    lw::GuideView* guide = Guide.Get();
    if (!guide) return {};
    WispStearingBehaviour::ModifierList list{MakePooledShared<FollowGuideModifier>(guide->GetObject(), steering)};
    if (guide->Started) {
        list.push_back(MakePooledShared<EllipseMovementModifier>(GetObject()));
    } else if (lw::SwarmView* swarm = SwarmView.Get()) {
        list.push_back(MakePooledShared<ShapeTestModifier>(steering, swarm->wisps, swarm->Life()));
    }
    return list;
}

void SwarmWisp::UpdateColor(float lightStrength) {
    lw::WispParticles* particles = WispParticles.Get();
    if (!particles || !particles->CenterParticleSystem) return;
    const float v = Clamp(lightStrength, 0.0f, 1.0f);
    // Called every physics step; the colour only needs work when the light has changed.
    if (v == _colorLight) return;
    _colorLight = v;
    const Color& d = darkWispParticleColor;
    const Color& l = lightWispColor;
    // Blends each channel linearly: with the default colours and v = 0.5, red becomes 0.1 + 0.9 *
    // 0.5 = 0.55.
    _centerColor = Color{d.r + (l.r - d.r) * v, d.g + (l.g - d.g) * v, d.b + (l.b - d.b) * v, d.a + (l.a - d.a) * v};
    if (auto* centre = particles->CenterParticleSystem->GetComponent<ParticleSystem>())
        centre->startColor = _centerColor;
}

void SwarmWisp::SetCenterLayer(int layer) {
    lw::WispParticles* particles = WispParticles.Get();
    if (particles && particles->CenterParticleSystem) particles->CenterParticleSystem->SetLayer(layer);
}

namespace {

/// The first enabled sprite of the object and its active descendants, depth first (as
/// GetComponentsInChildren lists them), found without a list.
SpriteRenderer* FirstEnabledSprite(const Object& o) {
    // An inactive object ends the search for its whole branch.
    if (!o.ActiveInHierarchy()) return nullptr;
    for (auto& c : o.Components())
        if (!c->IsPendingDestroy())
            if (auto* sprite = dynamic_cast<SpriteRenderer*>(c.get()); sprite && sprite->Enabled()) return sprite;
    for (Transform* child : o.GetTransform().Children())
        if (SpriteRenderer* sprite = FirstEnabledSprite(child->GetObject())) return sprite;
    return nullptr;
}

} // namespace

void SwarmWisp::RemoveCenterSprite() {
    // Only the first enabled sprite is considered. If it sits on an object with another name,
    // nothing is disabled, even when a "Center" comes later.
    if (SpriteRenderer* sprite = FirstEnabledSprite(GetObject()); sprite && sprite->GetObject().Name() == "Center")
        sprite->SetEnabled(false);
}

} // namespace lw
