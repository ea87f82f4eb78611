#pragma once
// A trigger zone that holds bodies in place until anything at all passes through it, then lets them fall with
// the rumble of falling rocks.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

class FallingTrigger final : public Component {
    LW_COMPONENT(FallingTrigger)
public:
    std::vector<Ref<Rigidbody2D>> connectedObjects;
    /// Heard when the bodies are let go (once: they fall once).
    std::string fallSound = "audio/effects/RockFall_1";
    float fallVolume = 0.9f;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace lw
