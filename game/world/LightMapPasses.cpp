/*
 * Redirects a camera's drawing into textures and publishes the results as global shader textures.
 * The silhouette and light map passes share one cycle: OnPreRender swaps last frame's temporary
 * texture for a new one and targets the camera at it, and OnPostRender publishes the result and
 * clears the target. ReplacementRender leaves the target alone and publishes whatever texture its
 * camera already has.
 */
#include "game/world/LightMapPasses.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace lw {

LW_REGISTER_COMPONENT(CaptureLevelSilhouette);
LW_REGISTER_COMPONENT(CreateMeshLightmap);
LW_REGISTER_COMPONENT(ReplacementRender);

LightMapSize LightMapSize::ForScreen(int w, int h, int factor) {
    // Both clamps matter: a factor of 0 would divide by zero, and a screen smaller than the factor
    // would give an empty texture. A 1920 x 1080 screen with factor 4 gives 480 x 270.
    factor = std::max(1, factor);
    return {std::max(1, w / factor), std::max(1, h / factor)};
}

static LightMapSize ScreenAt(int factor) {
    auto& rs = Engine::Get().System<RenderSystem>();
    return LightMapSize::ForScreen(rs.ScreenWidth(), rs.ScreenHeight(), factor);
}

void CaptureLevelSilhouette::OnPreRender(Camera& camera) {
    // Last frame's silhouette is given back only now because it stays published and reachable
    // through Texture() after OnPostRender.
    RenderTexture::ReleaseTemporary(_silhouette);
    LightMapSize s = ScreenAt(downsamplingFactor);
    _silhouette = RenderTexture::GetTemporary(s.width, s.height);
    _raw = RenderTexture::GetTemporary(s.width, s.height);
    camera.SetTargetTexture(_raw);
}

void CaptureLevelSilhouette::OnPostRender(Camera& camera) {
    if (!_curMaterial) _curMaterial = Material::Create("Custom/LevelSilhouetteShader");
    // The camera draws into _raw and the material filters it into _silhouette, so the shader never
    // reads the texture it is writing. _raw is needed only for this step and goes back at once.
    if (_raw && _silhouette) Graphics::Blit(_raw, _silhouette, _curMaterial.get());
    RenderTexture::ReleaseTemporary(_raw);
    _raw.reset();
    camera.SetTargetTexture(nullptr);
    // A name too long for the string's inline buffer: made once, not every frame.
    static const std::string name = "_LevelSilhouette";
    Shader::SetGlobalTexture(name, _silhouette);
}

void CaptureLevelSilhouette::OnDestroy() {
    RenderTexture::ReleaseTemporary(_silhouette);
    RenderTexture::ReleaseTemporary(_raw);
}

void CreateMeshLightmap::OnPreRender(Camera& camera) {
    RenderTexture::ReleaseTemporary(_lightMap);
    LightMapSize s = ScreenAt(downsamplingFactor);
    _lightMap = RenderTexture::GetTemporary(s.width, s.height);
    camera.SetTargetTexture(_lightMap);
}

void CreateMeshLightmap::OnPostRender(Camera& camera) {
    Shader::SetGlobalTexture("_LightMap", _lightMap);
    camera.SetTargetTexture(nullptr);
}

void CreateMeshLightmap::OnDestroy() { RenderTexture::ReleaseTemporary(_lightMap); }

void ReplacementRender::Reflect(Reflector& r) {
    r.Field("shader", shader);
    r.Field("Keyword", Keyword);
}

void ReplacementRender::OnPreRender(Camera& camera) {
    // The draw call counter is sampled before and after the camera renders; a higher count in
    // OnPostRender means this camera drew something.
    _drawCallsBefore = Engine::Get().System<RenderSystem>().CurrentStats().drawCalls;
    // The replacement shader is set on the first render only, so later changes to shader or
    // Keyword have no effect on the camera.
    if (_set) return;
    _set = true;
    camera.ResetReplacementShader();
    if (auto s = Shader::Find(shader)) camera.SetReplacementShader(s, Keyword);
}

void ReplacementRender::OnPostRender(Camera& camera) {
    _drewSomething = Engine::Get().System<RenderSystem>().CurrentStats().drawCalls > _drawCallsBefore;
    Shader::SetGlobalTexture("_Ambient", camera.TargetTexture());
}

} // namespace lw
