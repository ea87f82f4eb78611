/*
 * Moves a container back and forth along x between its start and the target's, as a cycle of four
 * timed steps. Start measures both ends and the step lengths, EnterStep picks the clip and resets
 * the clock, and Update places the container and advances the cycle. Both ends are read once, so
 * moving the target later does not change the patrol.
 */
#include "game/world/WalkingCalamariBotController.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw {

LW_REGISTER_COMPONENT(WalkingCalamariBotController);

void WalkingCalamariBotController::Reflect(Reflector& r) {
    r.Field("speed", speed);
    r.Field("skeletonAnimation", skeletonAnimation);
    r.Field("container", container);
    r.Field("target", target);
}

void WalkingCalamariBotController::Start() {
    SkeletonAnimation* s = skeletonAnimation.Get();
    if (s) s->Initialize(false);
    // Returning here leaves _step at -1, which keeps Update idle.
    if (!container || !target) return;
    _startX = container->GetTransform().Position().x;
    _targetX = target->GetTransform().Position().x;
    // A distance of 6 at speed 2 gives 3 seconds; a speed of 0 or less gives 0, so the container
    // jumps between the ends.
    _walkTime = speed > 0 ? std::fabs(_targetX - _startX) / speed : 0;
    _turnTime = s ? s->AnimationDuration("turn-right") : 0;
    EnterStep(0);
}

void WalkingCalamariBotController::EnterStep(int step) {
    _step = step;
    _elapsed = 0;
    const bool right = _targetX > _startX;
    const char* clip = nullptr;
    bool loop = false;
    switch (step) {
    case 0:
        clip = right ? "walk-right" : "walk-left";
        loop = true;
        break;
    case 1:
        clip = right ? "turn-right" : "turn-left";
        break;
    case 2:
        clip = right ? "walk-left" : "walk-right";
        loop = true;
        break;
    case 3:
        clip = right ? "turn-left" : "turn-right";
        break;
    }
    if (SkeletonAnimation* s = skeletonAnimation.Get())
        if (AnimationState* state = s->State()) state->SetAnimation(0, clip, loop);
}

void WalkingCalamariBotController::Update() {
    if (_step < 0 || !container) return;
    _elapsed += Time::DeltaTime();
    // A patrol of no length still moves through its steps, but at most one round per frame.
    for (int guard = 0; guard < 4; ++guard) {
        const float length = (_step == 0 || _step == 2) ? _walkTime : _turnTime;
        if (_step == 0 || _step == 2) {
            const float t = length > 0 ? std::min(_elapsed / length, 1.0f) : 1.0f;
            const float from = _step == 0 ? _startX : _targetX, to = _step == 0 ? _targetX : _startX;
            Transform& tr = container->GetTransform();
            Vec3 p = tr.Position();
            p.x = from + (to - from) * t;
            tr.SetPosition(p);
        }
        if (_elapsed < length) return;
        // The surplus is carried into the next step so that no time is lost: 3.02 seconds into a 3
        // second walk starts the turn at 0.02. It is put back after EnterStep because that call
        // zeroes _elapsed.
        const float over = _elapsed - length;
        EnterStep((_step + 1) % 4);
        _elapsed = over;
    }
}

} // namespace lw
