/*
 * Moves scenery every frame in two ways. CloudMover works in passes: NewPass picks a start and a
 * duration, Update places the cloud by the share of time elapsed, and a finished pass begins the
 * next. SkyMoverView draws an offset and a speed in Awake, then adds to its local position each
 * frame.
 */
#include "game/world/SkyMovers.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"

namespace lw {

LW_REGISTER_COMPONENT(CloudMover);
LW_REGISTER_COMPONENT(SkyMoverView);

void CloudMover::Reflect(Reflector& r) {
    r.Field("start", start);
}

void CloudMover::Start() {
    NewPass();
}

void CloudMover::NewPass() {
    Vec3 p = GetTransform().Position();
    // Without an area the pass starts where the cloud stands, so successive passes carry it ever
    // further right.
    if (BoxCollider2D* area = start.Get()) {
        const Vec3 centre = area->GetTransform().Position();
        const Vec2 size = area->Size();
        p = {centre.x + Random::Range(-size.x / 2, size.x / 2), centre.y + Random::Range(-size.y / 2, size.y / 2), 0};
    } else {
        p.z = 0;
    }
    GetTransform().SetPosition(p);
    _fromX = p.x;
    _elapsed = 0;
    // Over 60 to 80 seconds, 40 units make a speed of about 0.67 down to 0.5 units per second.
    _duration = static_cast<float>(Random::Range(60, 80));
}

void CloudMover::Update() {
    if (_duration <= 0) return;
    _elapsed += Time::DeltaTime();
    // Capped at 1, so a long frame cannot carry the cloud past the end of its pass.
    const float t = std::min(_elapsed / _duration, 1.0f);
    Vec3 p = GetTransform().Position();
    // Computed from the pass's start rather than added up, so rounding errors do not build up.
    p.x = _fromX + TRAVEL * t;
    GetTransform().SetPosition(p);
    if (t >= 1) NewPass();
}

void SkyMoverView::Reflect(Reflector& r) {
    r.Field("xOffset", xOffset);
    r.Field("yOffset", yOffset);
    r.Field("xSpeedMin", xSpeedMin);
    r.Field("xSpeedMax", xSpeedMax);
    r.Field("ySpeedMin", ySpeedMin);
    r.Field("ySpeedMax", ySpeedMax);
}

void SkyMoverView::Awake() {
    Vec3 p = GetTransform().LocalPosition();
    // The offset spreads around the placed position: with xOffset 2, x shifts by between -2 and 2.
    p.x += Random::Range(-xOffset, xOffset);
    p.y += Random::Range(-yOffset, yOffset);
    GetTransform().SetLocalPosition(p);
    _speedX = Random::Range(xSpeedMin, xSpeedMax);
    _speedY = Random::Range(ySpeedMin, ySpeedMax);
}

void SkyMoverView::Update() {
    const float dt = Time::DeltaTime();
    Vec3 p = GetTransform().LocalPosition();
    p.x += _speedX * dt;
    p.y += _speedY * dt;
    GetTransform().SetLocalPosition(p);
}

} // namespace lw
