/*
 * Builds materials from a shader name or a JSON asset and answers property queries in two layers.
 * Values set on the material come first, then the shader's defaults, then a fixed fallback when
 * there is no shader. Load creates the material from its shader and then applies queue, keywords,
 * floats, vectors and textures in that order. Texture scale and offset have no storage of their
 * own: they are the halves of one vector property named after the texture with "_ST" added.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"

namespace lw {

// A null shader is accepted: the name stays empty and the getters fall back to fixed values.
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

std::shared_ptr<Material> Material::Load(const std::string& assetName) {
    // Holders of the same asset share one object, so a value set on it shows up for all of them;
    // Clone it first for a private change. The key prefix keeps materials apart from other cached
    // resources of the same name.
    return Resources::Cached<Material>("material-asset:" + assetName, [&]() -> std::shared_ptr<Material> {
        auto json = Resources::LoadJson("materials/" + assetName);
        if (!json) return nullptr;
        const nlohmann::json& j = *json;
        if (!j.is_object() || !j.contains("shader") || !j["shader"].is_string()) {
            Log::Error("[Material::Load] {0} names no shader", assetName);
            return nullptr;
        }
        auto m = Create(j["shader"].get<std::string>());
        // Create has already logged the missing shader.
        if (!m) return nullptr;
        m->name = assetName;
        auto bad = [&](const std::string& key) {
            Log::Error("[Material::Load] {0}: bad value for {1}", assetName, key);
        };
        if (auto q = j.find("renderQueue"); q != j.end() && q->is_number_integer()) m->renderQueue = q->get<int>();
        if (auto k = j.find("keywords"); k != j.end() && k->is_array())
            for (auto& w : *k)
                if (w.is_string()) m->EnableKeyword(w.get<std::string>());
        if (auto f = j.find("floats"); f != j.end() && f->is_object())
            for (auto& [key, v] : f->items()) {
                if (v.is_number())
                    m->SetFloat(key, v.get<float>());
                else
                    bad(key);
            }
        // Colours and vectors are stored the same way, so both groups go through one loop and
        // SetVector.
        for (const char* group : {"colors", "vectors"})
            if (auto c = j.find(group); c != j.end() && c->is_object())
                for (auto& [key, v] : c->items()) {
                    if (!v.is_array() || v.size() < 3 || v.size() > 4) {
                        bad(key);
                        continue;
                    }
                    // The fourth component defaults to 1, so a colour [1, 0, 0] becomes opaque red
                    // (1, 0, 0, 1).
                    Vec4 x{0, 0, 0, 1};
                    bool ok = true;
                    float* out[] = {&x.x, &x.y, &x.z, &x.w};
                    for (size_t i = 0; i < v.size(); ++i) {
                        if (!v[i].is_number())
                            ok = false;
                        else
                            *out[i] = v[i].get<float>();
                    }
                    // One component that is not a number rejects the whole property, so no
                    // half-read vector is stored.
                    if (ok)
                        m->SetVector(key, x);
                    else
                        bad(key);
                }
        if (auto t = j.find("textures"); t != j.end() && t->is_object())
            for (auto& [key, v] : t->items()) {
                if (!v.is_string()) {
                    bad(key);
                    continue;
                }
                std::string ref = v.get<std::string>();
                // Without a slash the name means a whole atlas page, and no _ST is written. If the
                // atlas cannot be loaded, the property stays unset and the rest of the material
                // still loads.
                if (ref.find('/') == std::string::npos) {
                    if (auto atlas = SpriteAtlas::Load(ref)) m->SetTexture(key, atlas->GetTexture());
                    continue;
                }
                auto sprite = Sprite::Find(ref);
                if (!sprite) continue;
                m->SetTexture(key, sprite->texture);
                // Scale in x and y, offset in z and w. A sprite with uv (0.25, 0.5, 0.5, 0.75)
                // gives (0.25, 0.25, 0.25, 0.5), so u = 1 lands on 1 * 0.25 + 0.25 = 0.5, its
                // right edge. As textures come after vectors, this replaces an _ST given in the
                // "vectors" group.
                m->SetVector(key + "_ST",
                             {sprite->uv.z - sprite->uv.x, sprite->uv.w - sprite->uv.y, sprite->uv.x, sprite->uv.y});
            }
        return m;
    });
}

float Material::GetFloat(const std::string& n) const {
    // Has is asked first so that a value explicitly set to 0 still overrides the shader's default.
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
    // Reads the whole vector and changes only the offset half, so the scale survives. If nothing
    // is set yet it starts from scale 1 and offset 0; the shader's defaults are not consulted.
    // After a scale of (2, 2), an offset of (0.5, 0) stores (2, 2, 0.5, 0).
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
    // The counterpart for x and y: the offset in z and w is kept, so scale and offset can be set
    // in either order.
    Vec4 st = _properties.GetVector(n + "_ST", {1, 1, 0, 0});
    st.x = scale.x;
    st.y = scale.y;
    _properties.SetVector(n + "_ST", st);
}

Vec2 Material::GetTextureScale(const std::string& n) const {
    // An unset property reads as scale (1, 1), the whole texture once.
    Vec4 st = _properties.GetVector(n + "_ST", {1, 1, 0, 0});
    return {st.x, st.y};
}

} // namespace lw
