#pragma once
// Tween: one pooled animation record of the tween layer (a value tween, a sequence, a shake or a path).
// Game code never holds one: it holds a TweenHandle, which turns inert once the record is killed and reused.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace lw {

class Transform;

enum class LoopType { Restart = 0, Yoyo = 1 };

enum class TweenKind : uint8_t { Value, Sequence, Shake, Path };

/// What a value tween writes: a transform's position, local position or local scale (all axes or one), or a
/// getter/setter pair.
enum class TweenTarget : uint8_t { Custom, Position, LocalPosition, LocalScale };

struct Tween final {
    static constexpr uint32_t NONE = 0xFFFFFFFFu;
    using Values = std::array<float, 4>;

    struct SequenceEntry {
        float time = 0;
        uint32_t tween = NONE; // child record, or NONE for a callback
        uint32_t generation = 0;
        std::function<void()> callback;
        bool fired = false;
    };

    // Identity in the pool.
    uint32_t index = 0;
    uint32_t generation = 1;
    bool inUse = false;

    TweenKind kind = TweenKind::Value;
    // Timing: position `time` within the current cycle; `cycle` counts finished cycles.
    float duration = 0;
    float delay = 0;
    float delayLeft = 0;
    float time = 0;
    int loops = 1; // -1: endless
    int cycle = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool paused = false;
    bool started = false;
    bool killed = false;
    bool completedOnce = false; // a nested tween's own completion already told in this cycle of its parent
    bool valuesFixed = false;   // start and end were fixed at creation (a from-tween)
    bool relative = false;
    uint32_t parent = NONE;

    // Value tweens.
    TweenTarget target = TweenTarget::Custom;
    int axis = -1; // -1: every component; 0, 1, 2: x, y, z only
    int components = 1;
    Values start{}, end{}, change{};
    Transform* transform = nullptr;
    // Custom value tweens keep the caller's getter and setter as given, one pair per value type (only the pair of
    // the tween's type is set), so creating one wraps nothing in a further function object.
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vec2()> getVec2;
    std::function<void(Vec2)> setVec2;
    std::function<Vec3()> getVec3;
    std::function<void(Vec3)> setVec3;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;

    // What the tween belongs to: killed without completing when it dies; `targetId` for killing by target.
    std::shared_ptr<LifeToken> life;
    const void* targetId = nullptr;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // Sequences.
    std::vector<SequenceEntry> entries;
    float appendTime = 0;   // where the next Append goes
    float lastAppendAt = 0; // where the last appended tween started (for Join)

    // Shakes: offsets from the origin at evenly spaced times; paths: sampled points for even speed.
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    Vec3 origin{};
    std::vector<Vec3> points;
    std::vector<float> lengths;
    int resolution = 10;
};

} // namespace lw

LW_ENUM_NAMES(lw::LoopType, {"Restart", 0}, {"Yoyo", 1});
