#include "game/gameplay/SwarmSpacing.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

/// The first of the sorted positions whose x is not below x, as std::lower_bound finds it, without a branch
/// per halving (the swarm's positions are too alike for the branches to be guessed).
const Vec2* FirstNotLeftOf(const Vec2* first, const Vec2* last, float x) {
    size_t n = static_cast<size_t>(last - first);
    if (n == 0) return first;
    while (n > 1) {
        const size_t half = n / 2;
        first = first[half].x < x ? first + half : first;
        n -= half;
    }
    return first + (first->x < x ? 1 : 0);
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
    size_t i = 0;
#if defined(__SSE2__)
    // A swarm of 40 flies as one blob, so every wisp has most of the others within reach: four neighbours at a
    // time. Each lane does Repel's operations in Repel's order (IEEE single precision, like the scalar code), and
    // the pushes are added one by one in the neighbours' order, so the sum is bit for bit the plain loop's.
    const __m128 sx = _mm_set1_ps(self.x), sy = _mm_set1_ps(self.y);
    const __m128 reach = _mm_set1_ps(spacing), reach2 = _mm_set1_ps(spacing * spacing);
    const __m128 strength = _mm_set1_ps(separation), one = _mm_set1_ps(1.0f), tiny = _mm_set1_ps(1e-10f);
    alignas(16) float rx[4], ry[4];
    for (; i + 4 <= neighbours.size(); i += 4) {
        const __m128 a = _mm_loadu_ps(&neighbours[i].x);     // x0 y0 x1 y1
        const __m128 b = _mm_loadu_ps(&neighbours[i + 2].x); // x2 y2 x3 y3
        const __m128 dx = _mm_sub_ps(sx, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128 dy = _mm_sub_ps(sy, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128 len2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
        // Out of reach or on the same spot: no push (ordered tests, so a NaN goes through as Repel lets it).
        const __m128 none = _mm_or_ps(_mm_cmpge_ps(len2, reach2), _mm_cmple_ps(len2, tiny));
        const __m128 len = _mm_sqrt_ps(len2);
        const __m128 s = _mm_div_ps(_mm_mul_ps(strength, _mm_sub_ps(one, _mm_div_ps(len, reach))), len);
        _mm_store_ps(rx, _mm_andnot_ps(none, _mm_mul_ps(dx, s)));
        _mm_store_ps(ry, _mm_andnot_ps(none, _mm_mul_ps(dy, s)));
        for (int k = 0; k < 4; ++k) push += Vec2{rx[k], ry[k]};
    }
#endif
    for (; i < neighbours.size(); ++i)
        push += Repel(self, neighbours[i], spacing, separation);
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
    const Vec2* first = FirstNotLeftOf(all.data(), all.data() + all.size(), self.x - spacing);
    const Vec2* last = FirstNotLeftOf(first, all.data() + all.size(), self.x + spacing);
    const Vec2 push = Push(self, std::span<const Vec2>(first, last), guide->GetTransform().Position().XY());
    body->SetVelocity(body->Velocity() + push);
}

} // namespace lw
