#pragma once
// CharacterPanicAnimation: a character that runs back and forth between points in panic, looping "panic",
// facing the way it runs (mirrored when heading right or straight up), a little faster or slower each leg.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class SkeletonAnimation;

class CharacterPanicAnimation final : public Component {
    LW_COMPONENT(CharacterPanicAnimation)
public:
    static constexpr float RUNNING_SPEED = 8;
    std::vector<Ref<Object>> runningPositions;
    Ref<Object> characterContainer;
    Ref<SkeletonAnimation> skeletonAnimation;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    int CurrentRunningPositionIndex() const { return _currentRunningPositionIndex; }

private:
    void RunTo(int index);

    int _currentRunningPositionIndex = 0;
    Vec3 _from{}, _to{};
    float _elapsed = 0, _duration = 0;
    bool _running = false;
};

} // namespace lw
