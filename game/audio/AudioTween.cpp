/*
 * Runs a fade as a routine on the owner, with its state in a shared Run. Play holds its own
 * reference to the Run and never touches the AudioTween, so the tween can be restarted or
 * destroyed mid-fade. The done flag links them: Kill sets it and Play checks it after each wait.
 */
#include "game/audio/AudioTween.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace lw {

AudioTween::~AudioTween() { Kill(); }

void AudioTween::Start(Component& owner, float from, float to, float duration, std::function<void(float)> set,
                       std::function<void()> onComplete) {
    Kill();
    if (duration <= 0) {
        if (set) set(to);
        if (onComplete) onComplete();
        return;
    }
    auto run = std::make_shared<Run>();
    run->from = from;
    run->to = to;
    run->duration = duration;
    run->set = std::move(set);
    run->onComplete = std::move(onComplete);
    _run = run;
    _owner = owner.Weak();
    // Applied at once, as the routine writes its first value only after the next frame.
    if (_run->set) _run->set(from);
    _routine = owner.StartRoutine(Play(run));
}

void AudioTween::Kill() {
    if (_run && !_run->done) {
        _run->done = true;
        if (Component* owner = _owner.Get()) owner->StopRoutine(_routine);
    }
    _run.reset();
    _routine = 0;
    _owner.Reset();
}

bool AudioTween::IsActive() const { return _run && !_run->done && _owner.Get(); }

Routine AudioTween::Play(std::shared_ptr<Run> run) {
    float elapsed = 0;
    while (!run->done) {
        co_await NextFrame();
        if (run->done) co_return;
        elapsed += Time::DeltaTime();
        // A fade from 1 to 0 over 0.5 seconds at 0.2 per frame gives t of 0.4, 0.8 and a capped 1,
        // setting 0.6, 0.2 and 0.
        float t = std::min(elapsed / run->duration, 1.0f);
        if (run->set) run->set(Lerp(run->from, run->to, t));
        if (t >= 1) break;
    }
    // set may have killed the tween during the last step.
    if (run->done) co_return;
    // Marked finished before the completion runs, so a completion that starts the next fade on the same
    // tween does not stop the routine it is running in.
    run->done = true;
    if (run->onComplete) run->onComplete();
}

} // namespace lw
