#pragma once
// A soft round light for the light map: fills the object's mesh filter with a square of 2 x radius carrying an
// atlas sprite (the light blob), and gives the object's mesh renderer its own copy of the light material with
// that texture, so each light has its own "_LightStrength". The object's scale then sets the light's size.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

class LightMesh final : public Component {
    LW_COMPONENT(LightMesh)
public:
    /// "atlas/sprite" of the light's texture.
    std::string sprite = "gameplay/light_blob";
    /// Half the side of the square, in local units.
    float radius = 1;
    /// Tint of the light (vertex colour).
    Color color = Color::White();
    /// Shader of the light material, when the renderer names none.
    std::string shader = "Lanternwing/Light";

    void Reflect(Reflector& r) override;
    void Awake() override;
};

} // namespace lw
