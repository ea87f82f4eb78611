#pragma once
// MeshLightSettings: the look of a level's light map — the darkness colour where no light falls and the
// shadow values the composite shaders read.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

class MeshLightSettings final : public Component {
    LW_COMPONENT(MeshLightSettings)
public:
    float ShadowDistance = 1;
    float ShadowSpread = 1;
    float DepthPower = 1;
    float ColorMultiplier = 1;
    float FloatingShadowStrength = 0.999f;
    bool ShadowKnockout = false;
    bool MultiShadow = false;
    /// The light map's colour where no light falls (0.5 would leave the scene as drawn).
    Color FillColor{0.17f, 0.19f, 0.23f, 1};

    void Reflect(Reflector& r) override;
    void Start() override;
    /// Sets the light camera's background to the fill colour.
    void ApplyGlobalBrightness();
    /// Applies the brightness and publishes the shadow values and the MULTI_SHADOW keyword.
    void Apply();
};

} // namespace lw
