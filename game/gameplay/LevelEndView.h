#pragma once
// LevelEndView: the trigger zone at a level's end with the target behind it. When the guide enters, the
// mediator announces the end and asks StopLevel to fly the guide into the target: the guide's body turns
// kinematic, it gets the automatic flight as its movement kind, the camera stops following and the light
// stops draining; after the flight's three seconds the callback runs.
//
// The guide is the object tagged "Guide". Its movement kind and the swarm wisps' centre layer are reached
// through the two hooks of Links(), which the guide's and the swarm's views fill in; an empty hook is skipped.

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/View.h"

namespace lw {

class IGuideMovement;

class LevelEndView final : public View {
    LW_COMPONENT(LevelEndView)
public:
    static constexpr float FLIGHT_DURATION = 3.0f;

    struct LinkHooks {
        /// Gives the guide (its object) a new movement kind, effective from the next physics step.
        std::function<void(Object& guide, std::shared_ptr<IGuideMovement> movement)> setGuideMovement;
        /// Moves every swarm wisp's centre particles to layer.
        std::function<void(int layer)> setSwarmWispCenterLayer;
    };
    static LinkHooks& Links();

    /// The point the guide flies into.
    Ref<Object> target;
    /// Set by the mediator; raised when the guide enters.
    std::function<void()> onTrigger;

    void Reflect(Reflector& r) override;
    void OnTriggerEnter2D(Collider2D& other) override;

    /// Flies the guide that entered into the target; onLevelStopped runs when the flight is over. Does
    /// nothing when no guide has entered.
    void StopLevel(std::function<void()> onLevelStopped);
    /// Puts the swarm wisps' centre particles on the default layer.
    void SwapWispLayer();

    /// The guide that entered, or null.
    Object* guide() const { return _guide.Get(); }

private:
    WeakPtr<Object> _guide;
};

} // namespace lw
