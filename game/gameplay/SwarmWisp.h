#pragma once
// A wisp of the swarm. From its first frame it hides its own light, follows the guide (with a wobble once the
// level runs, or a ring formation while it waits), and drops its centre sprite 0.2 seconds later. Its centre
// particles dim with the guide's light.

#include "engine/core/Math.h"
#include "game/gameplay/BaseWisp.h"

namespace lw {

class SwarmWisp final : public BaseWisp {
    LW_COMPONENT(SwarmWisp)
public:
    static constexpr float REMOVE_CENTER_SPRITE_DELAY = 0.2f;

    /// Start colour of the centre particles at full light.
    Color lightWispColor{1, 1, 1, 1};
    /// Start colour of the centre particles at empty light.
    Color darkWispParticleColor{0.1f, 0.1f, 0.04f, 1};

    void Reflect(Reflector& r) override;
    void Start() override;

    WispStearingBehaviour::ModifierList GetModifiers(WispStearingBehaviour& steering) override;
    /// Colours the centre particles for the guide's light (clamped to 0..1).
    void UpdateColor(float lightStrength);
    /// Moves the centre particles to another layer.
    void SetCenterLayer(int layer);
    /// Disables the first active sprite of the wisp when it is its "Center".
    void RemoveCenterSprite();

    /// The centre particles' start colour as last set.
    Color CenterColor() const { return _centerColor; }

private:
    Color _centerColor{1, 1, 1, 1};
    float _colorLight = -1; // the light the centre colour was last worked out for
};

} // namespace lw
