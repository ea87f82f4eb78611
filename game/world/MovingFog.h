#pragma once
// MovingFog: a drifting veil of fog on a quad. Every frame it hands its colour, strength, edge turbulence and
// drift speeds to its mesh renderer as per-renderer shader values; the fog shader ("Lanternwing/Fog") moves the
// fog itself from these values and the game time. A mesh filter left empty in the scene gets a unit quad
// (scaled by the object), so a fog is placed like a sprite.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

class MeshRenderer;

class MovingFog final : public Component {
    LW_COMPONENT(MovingFog)
public:
    Color FogColor{1, 1, 1, 1};
    float FogStrength = 1;
    float FogTurbulences = 0.05f;
    float MoveSpeedX = 0.5f;
    float MoveSpeedY = 0;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    MeshRenderer* Renderer() const { return _renderer; }

private:
    MeshRenderer* _renderer = nullptr;
};

} // namespace lw
