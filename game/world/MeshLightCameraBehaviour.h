#pragma once
// MeshLightCameraBehaviour: on the level's main camera, it builds the light map's chain of child cameras —
// silhouette (the solid terrain) and light (the lights over the darkness colour), both at a quarter of the
// screen's width and height, ambient (the creatures' glow, also at a quarter) and back (drawn last, over
// everything) — and after the main camera has drawn the scene it composites the light map and the glow over
// it: the light map's terrain rim is worked out at the light map's size, the glow's blur at the glow's size,
// then one full-screen pass multiplies the scene by the light and one adds the glow. The light is soft, so a
// quarter-size map magnified bilinearly looks the same as a half-size one at a quarter of the per-pixel work.
// Camera order: silhouette, ambient, light, main, back.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/gameplay/LevelSettings.h"

namespace lw {

class Camera;
class Material;
class RenderTexture;
class MeshLightSettings;
class CaptureLevelSilhouette;
class CreateMeshLightmap;
class ReplacementRender;

class MeshLightCameraBehaviour final : public Component {
    LW_COMPONENT(MeshLightCameraBehaviour)
public:
    /// Layer masks (bits of object layers) of the child cameras.
    int _lightMask = 0;
    int _ambientMask = 0;
    int _silhouetteMask = 0;
    int _backMask = 0;
    std::string finalBlendShader = "Lanternwing/FinalBlend";
    std::string lightBlendShader = "Lanternwing/LightBlend";
    Ref<LevelSettings> levelSettings;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnPreRender(Camera& camera) override;
    void OnPostRender(Camera& camera) override;
    void OnDestroy() override;

    /// The light map's and the silhouette's size as a divisor of the screen's width and height.
    static int LightMapDivisor();

    Camera* SilhouetteCamera() const { return _silhouetteCamera; }
    Camera* AmbientCamera() const { return _ambientCamera; }
    Camera* LightCamera() const { return _lightCamera; }
    Camera* BackCamera() const { return _backCamera; }
    const std::shared_ptr<RenderTexture>& AmbientTexture() const { return ambientTexture; }
    CreateMeshLightmap* Lightmap();

private:
    void SetupCameras();
    void FollowScreenSize();
    Camera& MakeChild(const char* name, float depth, uint32_t mask);
    void PrepareLight();
    void ReleasePrepared();
    void MultiplyLight(Camera& camera);
    void AddGlow(Camera& camera);

    Camera* _renderCamera = nullptr;
    Camera* _silhouetteCamera = nullptr;
    Camera* _ambientCamera = nullptr;
    Camera* _lightCamera = nullptr;
    Camera* _backCamera = nullptr;
    MeshLightSettings* settings = nullptr;
    CaptureLevelSilhouette* sill = nullptr;
    CreateMeshLightmap* _lightmap = nullptr;
    ReplacementRender* _ambientPass = nullptr;
    std::shared_ptr<RenderTexture> ambientTexture;
    /// This frame's light with its terrain rim (light-map size) and blurred glow (glow size).
    std::shared_ptr<RenderTexture> _litLight;
    std::shared_ptr<RenderTexture> _glow;
    std::shared_ptr<Material> _rimMaterial;
    std::shared_ptr<Material> _glowMaterial;
    std::shared_ptr<Material> _multiplyMaterial;
    std::shared_ptr<Material> _addMaterial;
    float _cameraDepth = 30;
};

} // namespace lw
