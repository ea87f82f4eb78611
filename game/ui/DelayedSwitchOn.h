#pragma once
// DelayedSwitchOn: whenever its object is enabled, switches target on after a random wait.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class DelayedSwitchOn final : public Component {
    LW_COMPONENT(DelayedSwitchOn)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    float durationMin = 0;
    float durationMax = 0.5f;
    Ref<Object> target;

private:
    Routine SwitchOn(float delay);
    RoutineId _wait = 0;
};

} // namespace lw
