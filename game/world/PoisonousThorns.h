#pragma once

#include <string>
#include <vector>
// Thorns that take part of the guide's light on contact and make it flicker. After a hit they rest for
// minTimeBetweenTrigger seconds, so brushing along them costs light once, not every step. Anything that is not
// the guide is ignored.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/behaviours/TemplateInstancePool.h"

namespace lw {

class PoisonousThorns final : public Component {
    LW_COMPONENT(PoisonousThorns)
public:
    static constexpr float FLICKER_DURATION = 0.8f;

    float minTimeBetweenTrigger = 0.5f;
    /// Fraction of a full light reserve taken per hit.
    float lightLoss = 0.1f;
    /// The touch sound: one of these clips at random.
    std::vector<std::string> hitSounds{"audio/effects/ThornHit_1", "audio/effects/ThornHit_2"};
    float hitVolume = 0.8f;
    /// Hit-effect objects, each with a particle system.
    Ref<TemplateInstancePool> hitEffectPool;
    /// Whether a contact is handled now; false until the first frame.
    bool acceptTrigger = false;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    void ShowHitEffect(Object& at);
};

} // namespace lw
