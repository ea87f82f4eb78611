#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace lw {

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {
    if (_shader) name = _shader->Name();
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
    auto shader = Shader::Find(shaderName);
    if (!shader) {
        Log::Error("[Material::Create] No shader {0}", shaderName);
        return nullptr;
    }
    return std::make_shared<Material>(shader);
}

float Material::GetFloat(const std::string& n) const {
    if (_properties.Has(n)) return _properties.GetFloat(n);
    return _shader ? _shader->Defaults().GetFloat(n) : 0.0f;
}

Color Material::GetColor(const std::string& n) const {
    if (_properties.Has(n)) return _properties.GetColor(n);
    return _shader ? _shader->Defaults().GetColor(n) : Color::White();
}

Vec4 Material::GetVector(const std::string& n) const {
    if (_properties.Has(n)) return _properties.GetVector(n);
    return _shader ? _shader->Defaults().GetVector(n) : Vec4{};
}

bool Material::HasProperty(const std::string& n) const {
    return _properties.Has(n) || (_shader && _shader->Defaults().Has(n));
}

void Material::SetTextureOffset(const std::string& n, Vec2 offset) {
    Vec4 st = _properties.GetVector(n + "_ST", {1, 1, 0, 0});
    st.z = offset.x;
    st.w = offset.y;
    _properties.SetVector(n + "_ST", st);
}

Vec2 Material::GetTextureOffset(const std::string& n) const {
    Vec4 st = _properties.GetVector(n + "_ST", {1, 1, 0, 0});
    return {st.z, st.w};
}

void Material::SetTextureScale(const std::string& n, Vec2 scale) {
    Vec4 st = _properties.GetVector(n + "_ST", {1, 1, 0, 0});
    st.x = scale.x;
    st.y = scale.y;
    _properties.SetVector(n + "_ST", st);
}

Vec2 Material::GetTextureScale(const std::string& n) const {
    Vec4 st = _properties.GetVector(n + "_ST", {1, 1, 0, 0});
    return {st.x, st.y};
}

} // namespace lw
