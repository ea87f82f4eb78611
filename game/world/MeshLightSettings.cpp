/*
 * Carries a level's light settings to where they are used: the fill colour goes to the light
 * camera's background, the rest to global shader state. Start applies them once, so a field
 * changed later reaches the shaders only through another Apply call.
 */
#include "game/world/MeshLightSettings.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

namespace lw {

LW_REGISTER_COMPONENT(MeshLightSettings);

void MeshLightSettings::Reflect(Reflector& r) {
    r.Field("ShadowDistance", ShadowDistance);
    r.Field("ShadowSpread", ShadowSpread);
    r.Field("DepthPower", DepthPower);
    r.Field("ColorMultiplier", ColorMultiplier);
    r.Field("FloatingShadowStrength", FloatingShadowStrength);
    r.Field("ShadowKnockout", ShadowKnockout);
    r.Field("MultiShadow", MultiShadow);
    r.Field("FillColor", FillColor);
}

void MeshLightSettings::Start() {
    ApplyGlobalBrightness();
    Apply();
}

void MeshLightSettings::ApplyGlobalBrightness() {
    // The child is found by the name MeshLightCameraBehaviour gives it in SetupCameras. Renaming
    // it there would silently stop the colour from arriving here.
    if (Transform* light = GetTransform().Find("LightCamera"))
        if (auto* cam = light->GetObject().GetComponent<Camera>()) cam->backgroundColor = FillColor;
}

void MeshLightSettings::Apply() {
    ApplyGlobalBrightness();
    Shader::SetGlobalFloat("_meshLightShadowOffset", ShadowDistance);
    Shader::SetGlobalFloat("_shadowSpread", ShadowSpread);
    Shader::SetGlobalFloat("_depthPower", DepthPower);
    Shader::SetGlobalFloat("_colorMultiplier", ColorMultiplier);
    Shader::SetGlobalFloat("_floatingShadowStrength", FloatingShadowStrength);
    // Keywords are global and outlast this component, so the off case must disable it explicitly
    // or an earlier level's setting would remain.
    if (MultiShadow) Shader::EnableKeyword("MULTI_SHADOW");
    else Shader::DisableKeyword("MULTI_SHADOW");
}

} // namespace lw
