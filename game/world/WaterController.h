#pragma once
// One pool of water: owns its surfaces and raises splashes (a wave on every surface, a particle burst and a
// sound) when swarm wisps or marked bodies cross its trigger. Wisps entering muffle all game sound, wisps
// leaving lift the muffling; with several wisps in the water the last event decides. After each splash the
// pool accepts no other for half a second.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioEffectLowPassFilter.h"
#include "game/audio/AudioId.h"
#include "game/behaviours/TemplateInstancePool.h"
#include "game/world/WaterMesh2D.h"

namespace lw {

class WaterController final : public Component {
    LW_COMPONENT(WaterController)
public:
    static constexpr float MIN_TIME_BETWEEN_SPLASH_TRIGGERS = 0.5f;

    /// Converts a body's vertical speed into column speed.
    float triggerSpeedConversionFactor = 0.05f;
    /// Most neighbouring columns a splash reaches.
    int amountLateralSpreadColumnsMax = 20;
    /// The surfaces of this pool; every splash disturbs all of them.
    std::vector<Ref<WaterMesh2D>> meshes;
    AudioId splashAudioId = AudioId::GameWaterSplash;
    /// Clip of a body leaving the water (empty: the splash sound).
    std::string exitSound = "audio/effects/WaterExit";
    /// Splash particle objects.
    Ref<TemplateInstancePool> splashPool;
    /// Splashes are accepted now.
    bool acceptTrigger = false;
    /// The muffling effect on the listener object, or none.
    Ref<AudioEffectLowPassFilter> audioEffectLowPassFilter;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    /// One splash at the collider's body (nothing while the splash gate is closed).
    /// A splash (into the water) or a drip (out of it), its wave and its sound, at most every 0.5 s.
    void TriggerSplash(Collider2D& collider, bool entering = true);

private:
    void ShowSplash(Object& at);
};

} // namespace lw
