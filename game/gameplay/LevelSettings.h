#pragma once
// Per-scene settings of a level: how far the light cameras see, and the depth range and fog tint that place
// and colour the background elements, and the colour of the sky behind the farthest of them.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

class LevelSettings final : public Component {
    LW_COMPONENT(LevelSettings)
public:
    /// Far clipping distance of the light-rendering cameras.
    int CameraDepth = 30;
    Color fogColor = Color::White();
    float colorStartPercentage = 0;
    float zMin = 0;
    float zMax = 0;
    /// What the main camera clears to, behind all background art (a world's deepest fog); fully transparent
    /// keeps the camera's own colour.
    Color skyColor = Color{0, 0, 0, 0};

    void Reflect(Reflector& r) override;
    void Start() override;
};

} // namespace lw
