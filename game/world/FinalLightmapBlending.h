#pragma once
// FinalLightmapBlending: an optional camera pass that, before its camera draws, multiplies what the target
// holds by twice the level's light map (0.5 keeps it, 1 doubles it, 0 blacks it out). The light map comes
// from the "LightCamera" child; the blend shader is built once from ShaderText.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace lw {

class CreateMeshLightmap;
class Material;

class FinalLightmapBlending final : public Component {
    LW_COMPONENT(FinalLightmapBlending)
public:
    static constexpr const char* SHADER_NAME = "Custom/FinalBlend";
    /// The blend shader's source.
    std::string ShaderText;

    FinalLightmapBlending();
    void Reflect(Reflector& r) override;
    void OnPreRender(Camera& camera) override;

    /// The light camera's pass, once found.
    CreateMeshLightmap* Lightmap() const { return ll; }
    const std::shared_ptr<Material>& BlendMaterial() const { return _blendMaterial; }

private:
    CreateMeshLightmap* ll = nullptr;
    std::shared_ptr<Material> _blendMaterial;
};

} // namespace lw
