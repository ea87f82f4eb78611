#pragma once
// AudioTween: one linear fade of a float (a volume, a filter cutoff) over scaled game time, run as a routine
// of an owner component so it ends with the owner. Starting it again or killing it cancels the fade in
// flight without calling its completion. A duration of 0 or less sets the end value and completes at once.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Life.h"

namespace lw {

class AudioTween final {
public:
    AudioTween() = default;
    ~AudioTween();
    AudioTween(const AudioTween&) = delete;
    AudioTween& operator=(const AudioTween&) = delete;

    /// Fades from `from` to `to` over duration seconds, calling set every frame, then onComplete.
    void Start(Component& owner, float from, float to, float duration, std::function<void(float)> set,
               std::function<void()> onComplete = {});
    /// Cancels the running fade (its completion never runs).
    void Kill();
    bool IsActive() const;

private:
    struct Run {
        float from = 0;
        float to = 0;
        float duration = 0;
        std::function<void(float)> set;
        std::function<void()> onComplete;
        bool done = false;
    };
    static Routine Play(std::shared_ptr<Run> run);

    WeakPtr<Component> _owner;
    RoutineId _routine = 0;
    std::shared_ptr<Run> _run;
};

} // namespace lw
