#pragma once
// StoneCollisionParticle: a stone that throws a puff of dust where it hits something hard (a relative speed
// of 5 units per second or more), but never on the guide or a wisp. The puff is a template that removes
// itself when it has played; the stone does not keep track of it.

#include <string>

#include "engine/core/Component.h"

namespace lw {

class StoneCollisionParticle final : public Component {
    LW_COMPONENT(StoneCollisionParticle)
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Level/StoneCollisionParticles";
    static constexpr float MIN_IMPACT_SPEED = 5;

    void Awake() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    bool _templateFound = false;
};

} // namespace lw
