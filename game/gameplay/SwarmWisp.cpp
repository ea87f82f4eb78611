#include "game/gameplay/SwarmWisp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/gameplay/EllipseMovementModifier.h"
#include "game/gameplay/FollowGuideModifier.h"
#include "game/gameplay/GameplayVisuals.h"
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
    GameplayVisuals::SetLightVisible(LightRenderer.Get(), false);
    AddDroneBehaviour();
    ExecuteDelayed(*this, REMOVE_CENTER_SPRITE_DELAY, [this] { RemoveCenterSprite(); });
}

WispStearingBehaviour::ModifierList SwarmWisp::GetModifiers(WispStearingBehaviour& steering) {
    lw::GuideView* guide = Guide.Get();
    if (!guide) return {};
    WispStearingBehaviour::ModifierList list{std::make_shared<FollowGuideModifier>(guide->GetObject(), steering)};
    if (guide->Started) {
        list.push_back(std::make_shared<EllipseMovementModifier>(GetObject()));
    } else if (lw::SwarmView* swarm = SwarmView.Get()) {
        list.push_back(std::make_shared<ShapeTestModifier>(steering, swarm->wisps, swarm->Life()));
    }
    return list;
}

void SwarmWisp::UpdateColor(float lightStrength) {
    lw::WispParticles* particles = WispParticles.Get();
    if (!particles || !particles->CenterParticleSystem) return;
    const float v = Clamp(lightStrength, 0.0f, 1.0f);
    const Color& d = darkWispParticleColor;
    const Color& l = lightWispColor;
    _centerColor = Color{d.r + (l.r - d.r) * v, d.g + (l.g - d.g) * v, d.b + (l.b - d.b) * v, d.a + (l.a - d.a) * v};
    GameplayVisuals::SetParticleStartColor(particles->CenterParticleSystem.Get(), _centerColor);
}

void SwarmWisp::SetCenterLayer(int layer) {
    lw::WispParticles* particles = WispParticles.Get();
    if (particles && particles->CenterParticleSystem) particles->CenterParticleSystem->SetLayer(layer);
}

void SwarmWisp::RemoveCenterSprite() { GameplayVisuals::DisableCenterSprite(GetObject()); }

} // namespace lw
