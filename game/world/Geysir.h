#pragma once
// Geysir: a jet of steam or water from the ground. With useTrigger it stays quiet until its on-box is
// entered and stops (letting the spray in the air settle) when its off-box is entered; without intervals it
// blows a steady 30 particles per second instead of its authored bursts.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace lw {

class ParticleSystem;
class TriggerBox;

class Geysir final : public Component {
    LW_COMPONENT(Geysir)
public:
    bool useTrigger = false;
    bool emitInIntervals = true;
    Ref<ParticleSystem> particles;
    Ref<TriggerBox> triggerOn;
    Ref<TriggerBox> triggerOff;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

private:
    EventHandle _onHandle = 0, _offHandle = 0;
};

} // namespace lw
