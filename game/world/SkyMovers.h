#pragma once
// Scenery that drifts: CloudMover sends its cloud 40 units to the right over a minute or so from a random
// place in its start area, again and again; SkyMoverView drifts at a speed drawn once, without end.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class BoxCollider2D;

class CloudMover final : public Component {
    LW_COMPONENT(CloudMover)
public:
    static constexpr float TRAVEL = 40;
    /// Marks the area where each pass starts.
    Ref<BoxCollider2D> start;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

    float PassDuration() const { return _duration; }

private:
    void NewPass();
    float _fromX = 0, _elapsed = 0, _duration = 0;
};

class SkyMoverView final : public Component {
    LW_COMPONENT(SkyMoverView)
public:
    float xOffset = 0, yOffset = 0;
    float xSpeedMin = 0, xSpeedMax = 0, ySpeedMin = 0, ySpeedMax = 0;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    Vec2 Speed() const { return {_speedX, _speedY}; }

private:
    float _speedX = 0, _speedY = 0;
};

} // namespace lw
