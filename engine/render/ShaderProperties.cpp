/*
 * Reads convert between floats and vectors where they can and otherwise give the caller's
 * fallback, while value writes go through Set, which advances the shared change counter only when
 * something differs.
 */
#include "engine/render/ShaderProperties.h"

#include "engine/render/Texture.h"

namespace lw {

float ShaderProperties::GetFloat(const std::string& name, float fallback) const {
    if (auto* v = Find(name)) {
        if (auto* f = std::get_if<float>(v)) return *f;
        // A vector read as a float gives its x: (3, 5, 0, 1) reads as 3.
        if (auto* vec = std::get_if<Vec4>(v)) return vec->x;
    }
    return fallback;
}

Vec4 ShaderProperties::GetVector(const std::string& name, Vec4 fallback) const {
    if (auto* v = Find(name)) {
        if (auto* vec = std::get_if<Vec4>(v)) return *vec;
        if (auto* f = std::get_if<float>(v)) return {*f, *f, *f, *f};
    }
    return fallback;
}

Color ShaderProperties::GetColor(const std::string& name, Color fallback) const {
    // Unlike GetVector, a stored float is not spread over the channels here; it gives the
    // fallback.
    if (auto* v = Find(name))
        if (auto* vec = std::get_if<Vec4>(v)) return {vec->x, vec->y, vec->z, vec->w};
    return fallback;
}

std::shared_ptr<Texture> ShaderProperties::GetTexture(const std::string& name) const {
    if (auto* v = Find(name))
        if (auto* t = std::get_if<std::shared_ptr<Texture>>(v)) return *t;
    return nullptr;
}

void ShaderProperties::Set(const std::string& name, Value v) {
    auto it = _values.find(name);
    if (it == _values.end()) {
        _values.emplace(name, std::move(v));
        ++_changes;
    } else if (!(it->second == v)) {
        it->second = std::move(v);
        ++_changes;
    }
}

// On a shared name the value from other wins, but keywords only add up: one enabled here stays
// enabled.
void ShaderProperties::Merge(const ShaderProperties& other) {
    for (auto& [k, v] : other._values)
        Set(k, v);
    for (auto& k : other._keywords)
        EnableKeyword(k);
}

} // namespace lw
