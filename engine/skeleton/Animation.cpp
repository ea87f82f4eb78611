#include "engine/skeleton/Animation.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/skeleton/Skeleton.h"

namespace lw {

namespace {

float Bezier(float a, float b, float t) {
    // One coordinate of a cubic Bezier from 0 to 1 with inner control values a and b.
    float u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

/// Index of the last key at or before time and the linear progress towards the next key; false when time lies
/// outside the keys (progress 0, no easing).
template <class Key> bool LocateLinear(const std::vector<Key>& keys, float time, size_t& index, float& t) {
    t = 0;
    if (time <= keys.front().time) {
        index = 0;
        return false;
    }
    if (time >= keys.back().time) {
        index = keys.size() - 1;
        return false;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float tm, const Key& k) { return tm < k.time; });
    index = static_cast<size_t>(next - keys.begin()) - 1;
    float span = keys[index + 1].time - keys[index].time;
    t = span > 0 ? (time - keys[index].time) / span : 1.0f;
    return true;
}

/// Index of the last key at or before time and the eased progress towards the next key.
template <class Key> std::pair<size_t, float> Locate(const std::vector<Key>& keys, float time) {
    size_t i;
    float t;
    if (!LocateLinear(keys, time, i, t)) return {i, 0.0f};
    return {i, keys[i].curve.Apply(t)};
}

/// Curve::Apply for up to four Bezier curves at once: each lane runs the same bisection with the same single
/// precision operations in the same order, so every result is bit for bit the scalar one.
void ApplyBezier4(const Curve* const* curves, const float* ts, float* out, size_t n) {
#if defined(__SSE2__)
    alignas(16) float x1[4] = {}, x2[4] = {}, y1[4] = {}, y2[4] = {}, t[4] = {};
    for (size_t k = 0; k < n; ++k) {
        x1[k] = curves[k]->x1;
        x2[k] = curves[k]->x2;
        y1[k] = curves[k]->y1;
        y2[k] = curves[k]->y2;
        t[k] = Clamp01(ts[k]);
    }
    const __m128 three = _mm_set1_ps(3.0f), one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
    auto bezier = [&](__m128 a, __m128 b, __m128 s) {
        const __m128 u = _mm_sub_ps(one, s);
        const __m128 first = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_mul_ps(three, u), u), s), a);
        const __m128 second = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_mul_ps(three, u), s), s), b);
        return _mm_add_ps(_mm_add_ps(first, second), _mm_mul_ps(_mm_mul_ps(s, s), s));
    };
    const __m128 vx1 = _mm_load_ps(x1), vx2 = _mm_load_ps(x2), vt = _mm_load_ps(t);
    __m128 lo = _mm_setzero_ps(), hi = one, s = vt;
    for (int i = 0; i < 24; ++i) {
        s = _mm_mul_ps(_mm_add_ps(lo, hi), half);
        const __m128 below = _mm_cmplt_ps(bezier(vx1, vx2, s), vt);
        lo = _mm_or_ps(_mm_and_ps(below, s), _mm_andnot_ps(below, lo));
        hi = _mm_or_ps(_mm_and_ps(below, hi), _mm_andnot_ps(below, s));
    }
    alignas(16) float r[4];
    _mm_store_ps(r, bezier(_mm_load_ps(y1), _mm_load_ps(y2), s));
    for (size_t k = 0; k < n; ++k) out[k] = r[k];
#else
    for (size_t k = 0; k < n; ++k) out[k] = curves[k]->Apply(ts[k]);
#endif
}

} // namespace

float Curve::Apply(float t) const {
    t = Clamp01(t);
    switch (kind) {
    case Kind::Linear:
        return t;
    case Kind::Stepped:
        return t >= 1 ? 1.0f : 0.0f;
    case Kind::Bezier: {
        // Solve x(s) = t for s by bisection (x is monotonic for control x in 0..1), then take y(s).
        float lo = 0, hi = 1, s = t;
        for (int i = 0; i < 24; ++i) {
            s = (lo + hi) * 0.5f;
            if (Bezier(x1, x2, s) < t)
                lo = s;
            else
                hi = s;
        }
        return Bezier(y1, y2, s);
    }
    }
    return t;
}

float Animation::LastKeyTime() const {
    float last = 0;
    for (auto& t : bones)
        last = std::max(last, t.keys.back().time);
    for (auto& t : colors)
        last = std::max(last, t.keys.back().time);
    for (auto& t : attachments)
        last = std::max(last, t.keys.back().time);
    if (!events.empty()) last = std::max(last, events.back().time);
    return last;
}

void Animation::Apply(Skeleton& skeleton, float time) const {
    // First where every bone timeline stands; the eased curves are solved four at a time (a walk cycle has a
    // dozen of them, each a 24-step bisection), then the bones are posed in timeline order.
    struct Where {
        size_t index;
        float progress;
    };
    thread_local std::vector<Where> where;
    thread_local std::vector<size_t> eased;
    // Room for any ordinary rig from the first use on, so a creature's first animation mid-level does not grow them.
    if (where.capacity() < 128) {
        where.reserve(128);
        eased.reserve(128);
    }
    where.resize(bones.size());
    eased.clear();
    for (size_t ti = 0; ti < bones.size(); ++ti) {
        const std::vector<BoneKey>& keys = bones[ti].keys;
        Where& w = where[ti];
        if (!LocateLinear(keys, time, w.index, w.progress)) continue;
        const Curve& c = keys[w.index].curve;
        if (c.kind == Curve::Kind::Bezier)
            eased.push_back(ti);
        else
            w.progress = c.Apply(w.progress);
    }
    for (size_t e = 0; e < eased.size(); e += 4) {
        const size_t n = std::min<size_t>(4, eased.size() - e);
        const Curve* curves[4];
        float ts[4], out[4];
        for (size_t k = 0; k < n; ++k) {
            const Where& w = where[eased[e + k]];
            curves[k] = &bones[eased[e + k]].keys[w.index].curve;
            ts[k] = w.progress;
        }
        ApplyBezier4(curves, ts, out, n);
        for (size_t k = 0; k < n; ++k) where[eased[e + k]].progress = out[k];
    }
    auto& bonesOut = skeleton.Bones();
    for (size_t ti = 0; ti < bones.size(); ++ti) {
        const BoneTimeline& t = bones[ti];
        Bone& bone = bonesOut[static_cast<size_t>(t.bone)];
        const size_t i = where[ti].index;
        const float p = where[ti].progress;
        const BoneKey& k = t.keys[i];
        const BoneKey& n = t.keys[std::min(i + 1, t.keys.size() - 1)];
        float a = Lerp(k.a, n.a, p), b = Lerp(k.b, n.b, p);
        switch (t.kind) {
        case BoneTimeline::Kind::Rotate:
            bone.rotation = bone.data->rotation + a;
            break;
        case BoneTimeline::Kind::Translate:
            bone.x = bone.data->x + a;
            bone.y = bone.data->y + b;
            break;
        case BoneTimeline::Kind::Scale:
            bone.scaleX = bone.data->scaleX * a;
            bone.scaleY = bone.data->scaleY * b;
            break;
        }
    }
    auto& slotsOut = skeleton.Slots();
    for (const ColorTimeline& t : colors) {
        auto [i, p] = Locate(t.keys, time);
        const ColorKey& k = t.keys[i];
        const ColorKey& n = t.keys[std::min(i + 1, t.keys.size() - 1)];
        slotsOut[static_cast<size_t>(t.slot)].color = Color::Lerp(k.color, n.color, p);
    }
    for (const AttachmentTimeline& t : attachments) {
        auto it = std::upper_bound(t.keys.begin(), t.keys.end(), time,
                                   [](float tm, const AttachmentKey& k) { return tm < k.time; });
        const AttachmentKey& k = it == t.keys.begin() ? t.keys.front() : *(it - 1);
        Slot& slot = slotsOut[static_cast<size_t>(t.slot)];
        slot.attachment = k.name.empty() ? nullptr : skeleton.Data().FindAttachment(t.slot, k.name);
    }
}

} // namespace lw
