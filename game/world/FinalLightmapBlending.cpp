#include "game/world/FinalLightmapBlending.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/world/LightMapPasses.h"

namespace lw {

LW_REGISTER_COMPONENT(FinalLightmapBlending);

namespace {
// 2 x source x destination over the whole target, drawn first (background queue), depth test always, no
// culling, no depth writes.
constexpr const char* FINAL_BLEND_SHADER = R"(#property _MainTex texture black
#subshader Queue=Background
#blend DstColor SrcColor
#ztest Always
#zwrite off
#cull off
#vertex
in vec3 a_position;
in vec2 a_texcoord;
out vec2 v_uv;
void main() {
    v_uv = a_texcoord;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
#fragment
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv);
}
)";
} // namespace

FinalLightmapBlending::FinalLightmapBlending() : ShaderText(FINAL_BLEND_SHADER) {}

void FinalLightmapBlending::Reflect(Reflector& r) {
    r.Field("ShaderText", ShaderText);
}

void FinalLightmapBlending::OnPreRender(Camera&) {
    if (!ll)
        if (Transform* child = GetTransform().Find("LightCamera"))
            ll = child->GetObject().GetComponent<CreateMeshLightmap>();
    if (!ll || !ll->Texture()) return;
    if (!_blendMaterial) {
        std::shared_ptr<Shader> shader = Shader::Create(SHADER_NAME, ShaderText);
        // A broken text falls back to the shipped multiply blit, which blends the same way.
        if (!shader) shader = Shader::Find("Hidden/BlitMultiply2x");
        if (!shader) return;
        _blendMaterial = std::make_shared<Material>(shader);
    }
    Graphics::Blit(ll->Texture().get(), RenderTexture::Active(), _blendMaterial.get());
}

} // namespace lw
