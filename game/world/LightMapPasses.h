#pragma once
// The light map's camera passes, added by code to the child cameras of the main camera:
// CaptureLevelSilhouette draws the solid terrain into a downsampled mask ("_LevelSilhouette"),
// CreateMeshLightmap draws the lights over the darkness colour ("_LightMap"), ReplacementRender draws its
// camera's layers with replacement shaders (the ambient glow, "_Ambient").

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace lw {

class Camera;
class Material;
class RenderTexture;

/// The downsampled size of the screen for a factor: (width / factor) x (height / factor).
struct LightMapSize {
    int width;
    int height;
    static LightMapSize ForScreen(int screenWidth, int screenHeight, int factor);
};

class CaptureLevelSilhouette final : public Component {
    LW_COMPONENT(CaptureLevelSilhouette)
public:
    int downsamplingFactor = 2;
    void OnPreRender(Camera& camera) override;
    void OnPostRender(Camera& camera) override;
    void OnDestroy() override;
    const std::shared_ptr<RenderTexture>& Texture() const { return _silhouette; }

private:
    std::shared_ptr<RenderTexture> _silhouette;
    std::shared_ptr<RenderTexture> _raw;
    std::shared_ptr<Material> _curMaterial;
};

class CreateMeshLightmap final : public Component {
    LW_COMPONENT(CreateMeshLightmap)
public:
    int downsamplingFactor = 2;
    void OnPreRender(Camera& camera) override;
    void OnPostRender(Camera& camera) override;
    void OnDestroy() override;
    /// The light map of the current frame.
    const std::shared_ptr<RenderTexture>& Texture() const { return _lightMap; }

private:
    std::shared_ptr<RenderTexture> _lightMap;
};

class ReplacementRender final : public Component {
    LW_COMPONENT(ReplacementRender)
public:
    std::string shader;
    std::string Keyword;
    void Reflect(Reflector& r) override;
    void OnPreRender(Camera& camera) override;
    void OnPostRender(Camera& camera) override;
    /// Whether the camera drew anything this frame (an empty glow needs no blur and no composite).
    bool DrewSomething() const { return _drewSomething; }

private:
    bool _set = false;
    bool _drewSomething = true;
    int _drawCallsBefore = 0;
};

} // namespace lw
