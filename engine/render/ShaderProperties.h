#pragma once
// ShaderProperties: named shader values (floats, vectors and colours, textures) and keywords. Materials,
// per-renderer property blocks and the global values all keep theirs in one of these.

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/core/Math.h"

namespace lw {

class Texture;

class ShaderProperties final {
public:
    using Value = std::variant<float, Vec4, std::shared_ptr<Texture>>;

    void SetFloat(const std::string& name, float v) { _values[name] = v; }
    void SetInt(const std::string& name, int v) { _values[name] = static_cast<float>(v); }
    void SetVector(const std::string& name, Vec4 v) { _values[name] = v; }
    void SetColor(const std::string& name, Color c) { _values[name] = Vec4{c.r, c.g, c.b, c.a}; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { _values[name] = std::move(t); }

    bool Has(const std::string& name) const { return _values.count(name) != 0; }
    float GetFloat(const std::string& name, float fallback = 0) const;
    Vec4 GetVector(const std::string& name, Vec4 fallback = {}) const;
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    const Value* Find(const std::string& name) const {
        auto it = _values.find(name);
        return it == _values.end() ? nullptr : &it->second;
    }
    void Remove(const std::string& name) { _values.erase(name); }

    void EnableKeyword(const std::string& k) { _keywords.insert(k); }
    void DisableKeyword(const std::string& k) { _keywords.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return _keywords.count(k) != 0; }
    const std::set<std::string>& Keywords() const { return _keywords; }

    bool Empty() const { return _values.empty() && _keywords.empty(); }
    void Clear() {
        _values.clear();
        _keywords.clear();
    }
    const std::unordered_map<std::string, Value>& Values() const { return _values; }
    /// Copies every value of other over the ones here.
    void Merge(const ShaderProperties& other);

private:
    std::unordered_map<std::string, Value> _values;
    std::set<std::string> _keywords;
};

} // namespace lw
