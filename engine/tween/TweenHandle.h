#pragma once
// TweenHandle: the game's grip on a running tween or sequence. Every call is safe on a handle whose tween has
// finished or been killed (it does nothing and IsActive() answers false). Setters return the handle for
// chaining: Tweens::LocalMoveY(t, 5, 1.5f).SetEase(Ease::OutCubic).OnComplete([] { ... });

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace lw {

class Component;
class Object;

class TweenHandle final {
public:
    TweenHandle() = default;
    TweenHandle(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    /// Still alive: not finished and not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    /// Seconds of one cycle (without delay).
    float Duration() const;
    /// Position in the current cycle, in seconds.
    float Elapsed() const;
    int CompletedLoops() const;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    /// loops: number of cycles, -1 for endless.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value.
    TweenHandle& SetRelative(bool relative = true);
    /// Runs on real time instead of scaled game time (keeps running at time scale 0).
    TweenHandle& SetUnscaled(bool unscaled = true);
    /// Turns a "to" tween into a "from" tween: the target jumps to the given end value at once and the tween
    /// runs from there back to the value it had (with relative, from the value plus the end value).
    TweenHandle& From(bool relative = false);
    /// From-tweens with an explicit start: the target jumps to it at once and the tween runs to its end value.
    TweenHandle& FromValue(float from);
    TweenHandle& FromValue(Vec2 from);
    TweenHandle& FromValue(Vec3 from);
    TweenHandle& FromValue(Color from);
    /// Killed (without completing) when the given owner dies.
    TweenHandle& SetLink(const std::shared_ptr<LifeToken>& life);
    TweenHandle& SetLink(const Component& owner);
    TweenHandle& SetLink(const Object& owner);
    /// The key Tweens::Kill(target) finds it by.
    TweenHandle& SetTarget(const void* target);

    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    /// After each finished cycle but the last.
    TweenHandle& OnStepComplete(std::function<void()> fn);
    TweenHandle& OnComplete(std::function<void()> fn);

    void Pause();
    void Play();
    /// Ends it; with complete, it first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // Sequences: a sequence's timeline holds tweens and callbacks at times. Tweens added to a sequence are run by
    // it alone (their own delay shifts them on the timeline).
    TweenHandle& Append(TweenHandle tween);
    /// Starts with the last appended tween.
    TweenHandle& Join(TweenHandle tween);
    TweenHandle& Insert(float atTime, TweenHandle tween);
    TweenHandle& AppendInterval(float seconds);
    TweenHandle& PrependInterval(float seconds);
    TweenHandle& AppendCallback(std::function<void()> fn);
    TweenHandle& InsertCallback(float atTime, std::function<void()> fn);

    bool operator==(const TweenHandle&) const = default;

private:
    Tween* Get() const;
    uint32_t _index = Tween::NONE;
    uint32_t _generation = 0;
};

} // namespace lw
