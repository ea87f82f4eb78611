#pragma once
// Animation: keyed timelines over time for bones (rotation, translation, scale), slots (colour, attachment)
// and events. Values between keys follow the curve of the earlier key: linear, stepped (hold) or a cubic
// Bezier easing given by its two control points (x1, y1, x2, y2 in 0..1, as CSS writes them).
// Rotation and translation keys are offsets from the setup pose; scale keys multiply it; colour and attachment
// keys replace the slot's values. Angles interpolate as written (no shortest-path wrap), so one key span can
// turn more than half a circle.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lw {

class Skeleton;

struct Curve {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    /// Eased progress for linear progress t in [0, 1].
    float Apply(float t) const;
};

struct BoneKey {
    float time = 0;
    float a = 0, b = 0; // rotation: a = angle; translation and scale: a = x, b = y
    Curve curve;
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    Kind kind = Kind::Rotate;
    int bone = 0;
    std::vector<BoneKey> keys;
};

struct ColorKey {
    float time = 0;
    Color color;
    Curve curve;
};

struct ColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};

struct AttachmentKey {
    float time = 0;
    /// "" hides the slot's attachment.
    std::string name;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct SkeletonEventKey {
    float time = 0;
    int event = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class Animation final {
public:
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<ColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    /// Sorted by time.
    std::vector<SkeletonEventKey> events;

    /// Poses the skeleton at time (seconds into the animation, already wrapped for loops).
    void Apply(Skeleton& skeleton, float time) const;
    /// The latest key time of any timeline.
    float LastKeyTime() const;
};

} // namespace lw
