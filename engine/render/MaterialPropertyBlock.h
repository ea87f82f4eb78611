#pragma once
// MaterialPropertyBlock: values one renderer sets over its shared material (light beams of one material
// with different strengths). Read with Renderer::GetPropertyBlock, change, write back with SetPropertyBlock.
// A renderer with a non-empty block draws in its own call.

#include "engine/render/ShaderProperties.h"

namespace lw {

class MaterialPropertyBlock final {
public:
    void SetFloat(const std::string& n, float v) { _properties.SetFloat(n, v); }
    void SetInt(const std::string& n, int v) { _properties.SetInt(n, v); }
    void SetColor(const std::string& n, Color c) { _properties.SetColor(n, c); }
    void SetVector(const std::string& n, Vec4 v) { _properties.SetVector(n, v); }
    void SetTexture(const std::string& n, std::shared_ptr<Texture> t) { _properties.SetTexture(n, std::move(t)); }
    float GetFloat(const std::string& n) const { return _properties.GetFloat(n); }
    Color GetColor(const std::string& n) const { return _properties.GetColor(n); }
    Vec4 GetVector(const std::string& n) const { return _properties.GetVector(n); }
    std::shared_ptr<Texture> GetTexture(const std::string& n) const { return _properties.GetTexture(n); }
    bool HasProperty(const std::string& n) const { return _properties.Has(n); }
    bool IsEmpty() const { return _properties.Empty(); }
    void Clear() { _properties.Clear(); }
    const ShaderProperties& Properties() const { return _properties; }

private:
    ShaderProperties _properties;
};

} // namespace lw
