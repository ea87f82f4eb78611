#pragma once
// A wisp waiting at its collect spot. From its first frame it checks every half second whether the guide has
// come within 6 units; then, 0.2 seconds later, it starts waiting for the guide (WaitForGuide with its
// attraction radius). When the guide reaches it, it recharges the light, joins the swarm and stops being a
// collectable (the object lives on as a swarm wisp).

#include <string>

#include "engine/core/Routine.h"
#include "game/gameplay/BaseWisp.h"

namespace lw {

class CollectableWisp : public BaseWisp {
    LW_COMPONENT(CollectableWisp)
public:
    /// The strength its own light shows while waiting.
    static constexpr float VISUAL_LIGHT_STRENGTH = 0.8f;
    /// Distance at which the guide wakes the wisp.
    static constexpr float ACTIVATION_DISTANCE = 6.0f;
    static constexpr float ACTIVATION_CHECK_INTERVAL = 0.5f;
    static constexpr float DRONE_BEHAVIOUR_DELAY = 0.2f;

    /// The id of the spot it was spawned at.
    std::string id;

    void Reflect(Reflector& r) override;
    void Start() override;

    void HandleModifierCleared(IPhysicModifier& modifier) override;
    void HandleModifierNotify(IPhysicModifier& modifier) override;
    WispStearingBehaviour::ModifierList GetModifiers(WispStearingBehaviour& steering) override;
    /// Gives the wisp its steering 0.2 seconds from now (a hook the normal flow does not use).
    virtual void CollectWisp();

    /// The guide has been seen within range.
    bool IsActivated() const { return _activated; }

private:
    Routine DoDistanceActivationCheck();

    bool _activated = false;
};

} // namespace lw
