#pragma once
// The guide's light reserve: a number that drains at a steady rate once the level runs, is refilled by
// collected wisps and taken by hazards. When it is empty while draining, onLightRanOut is raised every frame
// until something stops the drain (the swarm ends the attempt on the first one and ignores the repeats).

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace lw {

class LightController final : public Component {
    LW_COMPONENT(LightController)
public:
    /// Raised with the new reserve whenever light is added, before it is stored.
    Event<float> onLightRecharge;
    /// Raised each frame while the reserve is empty and draining.
    Event<> onLightRanOut;

    /// The drain is on; the level end and the stopped swarm switch it off.
    bool deductLight = true;
    /// Reserve lost per second: 1 / the light duration in seconds.
    float lightDeduction = 0.125f;
    /// The reserve as of this frame, for inspection.
    float currentLightValue = 0;

    void Reflect(Reflector& r) override;
    void Update() override;

    /// The drain has been started.
    bool started() const { return _drainStarted; }
    /// The reserve: normally 0..1, above 1 after a supercharged refill.
    float lightValue() const { return _lightValue; }

    /// Starts the drain.
    void StartLightUpdate();
    /// Sets the drain so a full reserve lasts duration seconds. A duration that is not a positive number is
    /// refused with a warning and the current rate kept (a zero or negative one would empty or overfill at once).
    void SetLightDuration(float duration);
    /// Adds value, keeping the reserve within 0..1.
    void AddLightValue(float value);
    /// Adds value, keeping the reserve within 0..maxCharge (a supercharge may lift it above 1).
    void AddLightValue(float value, float maxCharge);
    /// Raises onLightRecharge and stores the value as it is.
    void AddLightValueInternal(float newLightValue);
    /// Takes value away without going below 0 or ever adding light; raises nothing. NaN amounts are ignored
    /// with a warning here and in AddLightValue.
    void RemoveLightValue(float value);

private:
    bool _drainStarted = false;
    float _lightValue = 0;
};

} // namespace lw
