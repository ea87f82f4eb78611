#include "game/gameplay/SwarmSpacing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/SwarmView.h"
#include "game/gameplay/SwarmWisp.h"

namespace lw {

LW_REGISTER_COMPONENT(SwarmSpacing);

namespace {

/// Away from `from`, of size strength x (1 - distance / reach) inside reach, else zero.
Vec2 Repel(Vec2 self, Vec2 from, float reach, float strength) {
    const Vec2 d = self - from;
    const float len2 = d.x * d.x + d.y * d.y;
    if (len2 >= reach * reach || len2 <= 1e-10f) return {};
    const float len = std::sqrt(len2);
    return d * (strength * (1 - len / reach) / len);
}

} // namespace

void SwarmSpacing::Reflect(Reflector& r) {
    r.Field("spacing", spacing);
    r.Field("separation", separation);
    r.Field("guideClearance", guideClearance);
    r.Field("guideSeparation", guideSeparation);
}

Vec2 SwarmSpacing::Push(Vec2 self, std::span<const Vec2> neighbours, Vec2 guide) const {
    Vec2 push;
    for (const Vec2& n : neighbours)
        push += Repel(self, n, spacing, separation);
    push += Repel(self, guide, guideClearance, guideSeparation);
    return push;
}

void SwarmSpacing::FixedUpdate() {
    // The wisp and its body stay on this object; looked up once, not every step.
    if (!_wisp) _wisp = GetComponent<SwarmWisp>();
    if (!_body) _body = GetComponent<Rigidbody2D>();
    SwarmWisp* wisp = _wisp.Get();
    if (!wisp) return;
    lw::SwarmView* swarm = wisp->SwarmView.Get();
    lw::GuideView* guide = wisp->Guide.Get();
    Rigidbody2D* body = _body.Get();
    if (!swarm || !guide || !body) return;
    // The swarm's positions (sorted by x) include this wisp's own, which Push skips (no direction to a point on
    // itself); only those within spacing along x can push.
    const Vec2 self = GetTransform().Position().XY();
    const std::span<const Vec2> all = swarm->WispPositions();
    auto byX = [](Vec2 p, float x) { return p.x < x; };
    auto first = std::lower_bound(all.begin(), all.end(), self.x - spacing, byX);
    auto last = std::lower_bound(first, all.end(), self.x + spacing, byX);
    const Vec2 push = Push(self, std::span<const Vec2>(first, last), guide->GetTransform().Position().XY());
    body->SetVelocity(body->Velocity() + push);
}

} // namespace lw
