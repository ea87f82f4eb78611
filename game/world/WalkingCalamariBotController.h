#pragma once
// WalkingCalamariBotController: a squid robot that patrols between where it stands and its target, walking
// with the clip of its heading, turning at each end and walking back, for ever. The walk is linear at `speed`;
// both turns wait the length of "turn-right".

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class SkeletonAnimation;

class WalkingCalamariBotController final : public Component {
    LW_COMPONENT(WalkingCalamariBotController)
public:
    float speed = 2;
    Ref<SkeletonAnimation> skeletonAnimation;
    /// The object that moves (the robot's container).
    Ref<Object> container;
    /// The far end of the walk.
    Ref<Object> target;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    /// Which of the eight steps of the patrol runs: 0 walk out, 1 turn, 2 walk back, 3 turn (the waits are
    /// part of the turns).
    int Step() const { return _step; }

private:
    void EnterStep(int step);

    float _startX = 0, _targetX = 0, _walkTime = 0, _turnTime = 0, _elapsed = 0;
    int _step = -1;
};

} // namespace lw
