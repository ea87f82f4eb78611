#include "engine/skeleton/Animation.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace lw {

namespace {

float Bezier(float a, float b, float t) {
    // One coordinate of a cubic Bezier from 0 to 1 with inner control values a and b.
    float u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

/// Index of the last key at or before time and the eased progress towards the next key.
template <class Key> std::pair<size_t, float> Locate(const std::vector<Key>& keys, float time) {
    if (time <= keys.front().time) return {0, 0.0f};
    if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    size_t i = static_cast<size_t>(next - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    float t = span > 0 ? (time - keys[i].time) / span : 1.0f;
    return {i, keys[i].curve.Apply(t)};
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
    auto& bonesOut = skeleton.Bones();
    for (const BoneTimeline& t : bones) {
        Bone& bone = bonesOut[static_cast<size_t>(t.bone)];
        auto [i, p] = Locate(t.keys, time);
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
