#pragma once
// Material: a shader with its property values and keywords. Renderers share materials (sprites of one
// atlas with one material batch into one draw call); per-renderer differences go into property blocks.

#include <memory>
#include <string>

#include "engine/render/Shader.h"
#include "engine/render/ShaderProperties.h"

namespace lw {

class Material final {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    /// A new material with the named shader; null (and a logged error) when the shader is missing.
    static std::shared_ptr<Material> Create(const std::string& shaderName);
    /// A material asset, shared while anything holds it: materials/<name>.json =
    ///   {"shader": "Sprites/Default", "renderQueue": 3000, "keywords": ["MULTI_SHADOW"],
    ///    "floats": {"_LightStrength": 1}, "colors": {"_Color": [1, 1, 1, 1]}, "vectors": {"_Dir": [0, 1, 0, 0]},
    ///    "textures": {"_MainTex": "atlas/sprite"}}
    /// A texture given as "atlas/sprite" is the sprite's atlas page with <name>_ST set to the sprite's region,
    /// so 0..1 texture coordinates cover just that sprite; "atlas" alone is the whole page. Null (and a logged
    /// error) when the file or its shader is missing; bad values are logged and skipped.
    static std::shared_ptr<Material> Load(const std::string& name);
    /// An independent copy (shader, values, keywords, queue).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    Material(const Material&) = default;

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }
    std::string name;

    void SetFloat(const std::string& n, float v) { _properties.SetFloat(n, v); }
    void SetInt(const std::string& n, int v) { _properties.SetInt(n, v); }
    void SetColor(const std::string& n, Color c) { _properties.SetColor(n, c); }
    void SetVector(const std::string& n, Vec4 v) { _properties.SetVector(n, v); }
    void SetTexture(const std::string& n, std::shared_ptr<Texture> t) { _properties.SetTexture(n, std::move(t)); }
    float GetFloat(const std::string& n) const;
    Color GetColor(const std::string& n) const;
    Vec4 GetVector(const std::string& n) const;
    std::shared_ptr<Texture> GetTexture(const std::string& n) const { return _properties.GetTexture(n); }
    /// Whether the material or its shader's defaults know the property.
    bool HasProperty(const std::string& n) const;
    /// Offset and scale of a texture, passed to shaders as <name>_ST.
    void SetTextureOffset(const std::string& n, Vec2 offset);
    Vec2 GetTextureOffset(const std::string& n) const;
    void SetTextureScale(const std::string& n, Vec2 scale);
    Vec2 GetTextureScale(const std::string& n) const;

    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }

    void EnableKeyword(const std::string& k) { _properties.EnableKeyword(k); }
    void DisableKeyword(const std::string& k) { _properties.DisableKeyword(k); }
    bool IsKeywordEnabled(const std::string& k) const { return _properties.IsKeywordEnabled(k); }

    /// Draw order queue; -1 takes the shader's.
    int renderQueue = -1;
    int RenderQueue() const { return renderQueue >= 0 ? renderQueue : _shader ? _shader->RenderQueue() : 3000; }

    const ShaderProperties& Properties() const { return _properties; }

private:
    std::shared_ptr<Shader> _shader;
    ShaderProperties _properties;
};

} // namespace lw
