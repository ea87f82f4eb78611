#include "game/gameplay/SwarmSpacing.h"

#include <algorithm>
#include <bit>
#include <cstdint>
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

void SwarmSpacing::PushAll(std::span<const Vec2> sorted, float spacing, float separation, std::vector<Vec2>& out) {
    out.assign(sorted.size(), Vec2{});
    const Vec2* begin = sorted.data();
    const Vec2* end = begin + sorted.size();
    size_t g = 0;
    // Each wisp's span [first not left of x - spacing, first not left of x + spacing) as the binary search finds
    // it; along the sorted list both ends only move right, so they are walked along instead of searched.
    const Vec2* first = begin;
    const Vec2* last = begin;
    auto span = [&](float x, int32_t& from, int32_t& to) {
        const float low = x - spacing, high = x + spacing;
        while (first != end && first->x < low) ++first;
        if (last < first) last = first;
        while (last != end && last->x < high) ++last;
        from = static_cast<int32_t>(first - begin);
        to = static_cast<int32_t>(last - begin);
    };
#if defined(__SSE2__)
    // Four wisps at a time, one in each lane, each summing over its own span of neighbours in the span's order
    // (a neighbour outside a lane's span adds nothing there): per wisp the same operations and the same sum as
    // Push, to the bit.
    const __m128 reach = _mm_set1_ps(spacing), reach2 = _mm_set1_ps(spacing * spacing);
    const __m128 strength = _mm_set1_ps(separation), one = _mm_set1_ps(1.0f), tiny = _mm_set1_ps(1e-10f);
    for (; g + 4 <= sorted.size(); g += 4) {
        alignas(16) float sx[4], sy[4];
        alignas(16) int32_t from[4], to[4];
        for (size_t k = 0; k < 4; ++k) {
            const Vec2 self = sorted[g + k];
            sx[k] = self.x;
            sy[k] = self.y;
            span(self.x, from[k], to[k]);
        }
        const __m128 vsx = _mm_load_ps(sx), vsy = _mm_load_ps(sy);
        const __m128i vfrom = _mm_load_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i vto = _mm_load_si128(reinterpret_cast<const __m128i*>(to));
        const int32_t jFrom = std::min(std::min(from[0], from[1]), std::min(from[2], from[3]));
        const int32_t jTo = std::max(std::max(to[0], to[1]), std::max(to[2], to[3]));
        __m128 px = _mm_setzero_ps(), py = _mm_setzero_ps();
        for (int32_t j = jFrom; j < jTo; ++j) {
            const __m128i vj = _mm_set1_epi32(j);
            const __m128 outside = _mm_castsi128_ps(_mm_or_si128(_mm_cmpgt_epi32(vfrom, vj),
                                                                 _mm_xor_si128(_mm_cmpgt_epi32(vto, vj),
                                                                               _mm_set1_epi32(-1))));
            const Vec2 n = sorted[static_cast<size_t>(j)];
            const __m128 dx = _mm_sub_ps(vsx, _mm_set1_ps(n.x));
            const __m128 dy = _mm_sub_ps(vsy, _mm_set1_ps(n.y));
            const __m128 len2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            const __m128 none =
                _mm_or_ps(outside, _mm_or_ps(_mm_cmpge_ps(len2, reach2), _mm_cmple_ps(len2, tiny)));
            const __m128 len = _mm_sqrt_ps(len2);
            const __m128 s = _mm_div_ps(_mm_mul_ps(strength, _mm_sub_ps(one, _mm_div_ps(len, reach))), len);
            px = _mm_add_ps(px, _mm_andnot_ps(none, _mm_mul_ps(dx, s)));
            py = _mm_add_ps(py, _mm_andnot_ps(none, _mm_mul_ps(dy, s)));
        }
        alignas(16) float rx[4], ry[4];
        _mm_store_ps(rx, px);
        _mm_store_ps(ry, py);
        for (size_t k = 0; k < 4; ++k) out[g + k] = {rx[k], ry[k]};
    }
#endif
    for (; g < sorted.size(); ++g) {
        const Vec2 self = sorted[g];
        int32_t from = 0, to = 0;
        span(self.x, from, to);
        Vec2 push;
        for (const Vec2* n = begin + from; n != begin + to; ++n)
            push += Repel(self, *n, spacing, separation);
        out[g] = push;
    }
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
    const Vec2 guidePosition = guide->GetTransform().Position().XY();
    // The neighbours' pushes on the whole swarm are worked out at once, by the first wisp to ask in a step; a
    // wisp uses its share while it stands exactly where the swarm read it and shares the swarm's settings.
    const std::vector<Ref<Object>>& wisps = swarm->wisps;
    if (_wispIndex >= wisps.size() || wisps[_wispIndex].Get() != &GetObject()) {
        _wispIndex = wisps.size();
        for (size_t i = 0; i < wisps.size(); ++i)
            if (wisps[i].Get() == &GetObject()) _wispIndex = i;
    }
    const int slot = _wispIndex < wisps.size() ? swarm->PositionSlot(_wispIndex) : -1;
    if (slot >= 0 && static_cast<size_t>(slot) < all.size() && std::bit_cast<uint64_t>(all[static_cast<size_t>(slot)]) == std::bit_cast<uint64_t>(self)) {
        SwarmView::SpacingBatch& batch = swarm->Spacing();
        if (batch.build != swarm->PositionsBuild() || batch.spacing != spacing || batch.separation != separation ||
            batch.pushes.size() != all.size()) {
            PushAll(all, spacing, separation, batch.pushes);
            batch.build = swarm->PositionsBuild();
            batch.spacing = spacing;
            batch.separation = separation;
        }
        Vec2 push = batch.pushes[static_cast<size_t>(slot)];
        push += Repel(self, guidePosition, guideClearance, guideSeparation);
        body->SetVelocity(body->Velocity() + push);
        return;
    }
    const Vec2* first = FirstNotLeftOf(all.data(), all.data() + all.size(), self.x - spacing);
    const Vec2* last = FirstNotLeftOf(first, all.data() + all.size(), self.x + spacing);
    const Vec2 push = Push(self, std::span<const Vec2>(first, last), guidePosition);
    body->SetVelocity(body->Velocity() + push);
}

} // namespace lw
