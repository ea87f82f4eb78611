/*
 * Builds the child cameras that draw the light inputs, then combines their textures with the main
 * camera's picture. Awake creates the glow texture and the cameras, and Update keeps texture size
 * and field of view in step. Each frame the silhouette, ambient and light cameras render first;
 * the main camera's OnPreRender then prepares _litLight and _glow, and its OnPostRender adds the
 * glow and releases both. A null _litLight or _glow means that step is skipped, which is how
 * missing materials and empty inputs are handled.
 */
#include "game/world/MeshLightCameraBehaviour.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "game/gameplay/LevelSettings.h"
#include "game/world/LightMapPasses.h"
#include "game/world/LowEndDevice.h"
#include "game/world/MeshLightSettings.h"

namespace lw {

LW_REGISTER_COMPONENT(MeshLightCameraBehaviour);

void MeshLightCameraBehaviour::Reflect(Reflector& r) {
    r.Field("_lightMask", _lightMask);
    r.Field("_ambientMask", _ambientMask);
    r.Field("_silhouetteMask", _silhouetteMask);
    r.Field("_backMask", _backMask);
    r.Field("finalBlendShader", finalBlendShader);
    r.Field("lightBlendShader", lightBlendShader);
    r.Field("levelSettings", levelSettings);
}

// The order matters: SetupCameras and MakeChild read _cameraDepth, ambientTexture and settings, so
// all three are filled in first. Without level settings the depth keeps its default of 30.
void MeshLightCameraBehaviour::Awake() {
    if (!levelSettings) levelSettings = Engine::Get().FindObjectOfType<LevelSettings>();
    if (levelSettings) _cameraDepth = static_cast<float>(levelSettings->CameraDepth);
    FollowScreenSize();
    settings = GetComponent<MeshLightSettings>();
    SetupCameras();
}

// Creates a camera at the parent's position. It copies the field of view and near plane from
// _renderCamera, so that pointer has to be set before the first call.
Camera& MeshLightCameraBehaviour::MakeChild(const char* name, float depth, uint32_t mask) {
    Object& o = Engine::Get().CreateObject(name, &GetTransform());
    o.GetTransform().SetLocalPosition({0, 0, 0});
    auto& cam = o.AddComponent<Camera>();
    cam.depth = depth;
    cam.cullingMask = mask;
    cam.farClipPlane = _cameraDepth;
    cam.allowMSAA = false;
    cam.allowHDR = true;
    if (_renderCamera) {
        cam.fieldOfView = _renderCamera->fieldOfView;
        cam.nearClipPlane = _renderCamera->nearClipPlane;
    }
    return cam;
}

int MeshLightCameraBehaviour::LightMapDivisor() { return LowEndDevice::IsLowEndDevice() ? 6 : 4; }

void MeshLightCameraBehaviour::SetupCameras() {
    const int factor = LightMapDivisor();
    _renderCamera = GetComponent<Camera>();
    if (_renderCamera) {
        // Depth 3 places the main camera after the children at -1, 0 and 1, whose textures it
        // uses, and before the back camera at 4.
        _renderCamera->depth = 3;
        _renderCamera->allowMSAA = false;
        _renderCamera->allowHDR = true;
        _renderCamera->farClipPlane = _cameraDepth;
    }
    _silhouetteCamera = &MakeChild("SilhouetteCamera", -1, static_cast<uint32_t>(_silhouetteMask));
    _silhouetteCamera->useOcclusionCulling = false;
    _silhouetteCamera->backgroundColor = {1, 1, 1, 1};
    sill = &_silhouetteCamera->GetObject().AddComponent<CaptureLevelSilhouette>();
    sill->downsamplingFactor = factor;

    _ambientCamera = &MakeChild("AmbientCamera", 0, static_cast<uint32_t>(_ambientMask));
    _ambientCamera->backgroundColor = {0, 0, 0, 1};
    _ambientCamera->SetTargetTexture(ambientTexture);
    auto& replacement = _ambientCamera->GetObject().AddComponent<ReplacementRender>();
    _ambientPass = &replacement;
    replacement.shader = "Unlit/ReplacementShader";
    replacement.Keyword = "RenderType";

    _lightCamera = &MakeChild("LightCamera", 1, static_cast<uint32_t>(_lightMask));
    // The fallback equals the default FillColor of MeshLightSettings, so a level without that
    // component gets the same darkness.
    _lightCamera->backgroundColor = settings ? settings->FillColor : Color{0.17f, 0.19f, 0.23f, 1};
    _lightmap = &_lightCamera->GetObject().AddComponent<CreateMeshLightmap>();
    _lightmap->downsamplingFactor = factor;

    _backCamera = &MakeChild("BackCamera", 4, static_cast<uint32_t>(_backMask));
    // Only depth is cleared, which keeps the finished picture underneath while letting this
    // camera's layers draw over it.
    _backCamera->clearFlags = CameraClearFlags::Depth;
}

CreateMeshLightmap* MeshLightCameraBehaviour::Lightmap() {
    if (!_lightmap && _lightCamera) _lightmap = _lightCamera->GetObject().GetComponent<CreateMeshLightmap>();
    return _lightmap;
}

void MeshLightCameraBehaviour::FollowScreenSize() {
    // The glow's texture has the drawable's shape: after a resize, a fullscreen switch or a move to a screen of
    // another density it is made again, before the ambient camera draws into it, so the glow stays on the
    // creatures instead of being stretched to the old shape.
    auto& rs = Engine::Get().System<RenderSystem>();
    // The glow uses a fixed divisor of 4, independent of LightMapDivisor. Integer division means
    // small size changes can keep the texture: widths 1920 and 1923 both give 480.
    LightMapSize quarter = LightMapSize::ForScreen(rs.ScreenWidth(), rs.ScreenHeight(), 4);
    if (ambientTexture && ambientTexture->Width() == quarter.width && ambientTexture->Height() == quarter.height)
        return;
    RenderTextureDesc desc;
    desc.width = quarter.width;
    desc.height = quarter.height;
    ambientTexture = RenderTexture::Create(desc);
    // On the first call, from Awake, the ambient camera does not exist yet; SetupCameras hands it
    // the texture afterwards.
    if (_ambientCamera) _ambientCamera->SetTargetTexture(ambientTexture);
}

void MeshLightCameraBehaviour::Update() {
    FollowScreenSize();
    // Zooms of the main camera apply to the whole chain.
    if (!_silhouetteCamera || !_renderCamera) return;
    for (Camera* c : {_silhouetteCamera, _lightCamera, _backCamera, _ambientCamera})
        if (c) c->fieldOfView = _renderCamera->fieldOfView;
}

// Fills _litLight and _glow from the textures the child cameras have already drawn this frame.
// Each is created only once its source and material exist, so a non-null pointer means it is ready
// to composite.
void MeshLightCameraBehaviour::PrepareLight() {
    // The rim of the light map at the light map's own size, the blur of the glow at the glow's own size: the
    // full-screen composite then reads each of them once.
    ReleasePrepared();
    CreateMeshLightmap* lm = Lightmap();
    if (lm && lm->Texture()) {
        if (!_rimMaterial) _rimMaterial = Material::Create(finalBlendShader);
        if (_rimMaterial) {
            _litLight = RenderTexture::GetTemporary(lm->Texture()->Desc());
            Graphics::Blit(lm->Texture().get(), _litLight.get(), _rimMaterial.get());
        }
    }
    // The blur is skipped when no layers are assigned or the ambient camera drew nothing. _glow
    // then stays null and AddGlow returns early, saving a full-screen pass too.
    if (_ambientMask != 0 && ambientTexture && (!_ambientPass || _ambientPass->DrewSomething())) {
        if (!_glowMaterial) _glowMaterial = Material::Create(lightBlendShader);
        if (_glowMaterial) {
            _glow = RenderTexture::GetTemporary(ambientTexture->Desc());
            Graphics::Blit(ambientTexture.get(), _glow.get(), _glowMaterial.get());
        }
    }
}

void MeshLightCameraBehaviour::ReleasePrepared() {
    RenderTexture::ReleaseTemporary(_litLight);
    RenderTexture::ReleaseTemporary(_glow);
    // Dropping the pointers as well matters, because MultiplyLight and AddGlow use null to tell
    // that there is nothing to draw.
    _litLight.reset();
    _glow.reset();
}

void MeshLightCameraBehaviour::MultiplyLight(Camera& camera) {
    if (!_litLight) return;
    if (!_multiplyMaterial) _multiplyMaterial = Material::Create("Hidden/BlitMultiply2x");
    if (_multiplyMaterial) Graphics::Blit(_litLight.get(), camera.TargetTexture().get(), _multiplyMaterial.get());
}

void MeshLightCameraBehaviour::AddGlow(Camera& camera) {
    if (!_glow) return;
    if (!_addMaterial) _addMaterial = Material::Create("Hidden/BlitAdd");
    if (_addMaterial) Graphics::Blit(_glow.get(), camera.TargetTexture().get(), _addMaterial.get());
}

void MeshLightCameraBehaviour::OnPreRender(Camera& camera) {
    // Rendering callbacks for other cameras are ignored; otherwise the light could be prepared or
    // composited more than once a frame.
    if (&camera != _renderCamera) return;
    PrepareLight();
    // With ShadowKnockout the light is multiplied in here, before the main camera draws its scene;
    // without it, or without settings, OnPostRender multiplies afterwards. One frame takes only
    // one of the two paths.
    if (!settings || !settings->ShadowKnockout) return;
    // The light camera has already rendered by now, so a changed FillColor shows in its next
    // render.
    if (_lightCamera) _lightCamera->backgroundColor = settings->FillColor;
    MultiplyLight(camera);
}

void MeshLightCameraBehaviour::OnPostRender(Camera& camera) {
    if (&camera != _renderCamera) return;
    if (!settings || !settings->ShadowKnockout) MultiplyLight(camera);
    // The glow comes after the multiplication on either path, so the darkness does not dim it.
    AddGlow(camera);
    ReleasePrepared();
}

void MeshLightCameraBehaviour::OnDestroy() {
    ReleasePrepared();
    // This texture was made with Create rather than taken from the temporary pool, so the
    // reference is dropped instead of being passed to ReleaseTemporary.
    ambientTexture.reset();
}

} // namespace lw
