#pragma once
// LevelEndView: the trigger zone at a level's end with the target behind it. When the guide enters, the
// mediator announces the end and asks StopLevel to fly the guide into the target: the guide's body turns
// kinematic, it gets the automatic flight as its movement kind, the camera stops following and the light
// stops draining; after the flight's three seconds the callback runs.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/audio/AudioId.h"
#include "game/core/View.h"

namespace lw {

class GuideView;
class SwarmView;

class LevelEndView final : public View {
    LW_COMPONENT(LevelEndView)
public:
    static constexpr float FLIGHT_DURATION = 3.0f;
    /// Seconds into the flight when the cheer starts.
    static constexpr float CHEER_DELAY = 0.5f;

    /// The point the guide flies into.
    Ref<Object> target;
    /// Heard as the guide reaches the end, and the cheer when it has flown into the target.
    std::string reachedSound = "audio/effects/LevelEndReached";
    float reachedVolume = 0.6f;
    AudioId cheerSound = AudioId::KidsCheer;
    /// Set by the mediator; raised when the guide enters.
    std::function<void()> onTrigger;

    void Reflect(Reflector& r) override;
    /// Looks up the scene's swarm.
    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    /// Flies the guide that entered into the target; onLevelStopped runs when the flight is over. Does
    /// nothing when no guide has entered.
    void StopLevel(std::function<void()> onLevelStopped);
    /// Puts the swarm wisps' centre particles on the default layer.
    void SwapWispLayer();

    /// The guide that entered, or null.
    GuideView* guide() const { return _guide.Get(); }

private:
    bool _reached = false;
    WeakPtr<GuideView> _guide;
    WeakPtr<SwarmView> _swarmView;
};

} // namespace lw
