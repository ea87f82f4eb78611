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

    void SetFloat(const std::string& name, float v) { Set(name, Value(v)); }
    void SetInt(const std::string& name, int v) { Set(name, Value(static_cast<float>(v))); }
    void SetVector(const std::string& name, Vec4 v) { Set(name, Value(v)); }
    void SetColor(const std::string& name, Color c) { Set(name, Value(Vec4{c.r, c.g, c.b, c.a})); }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { Set(name, Value(std::move(t))); }

    /// Counts every change of any value or keyword anywhere (a set to the same value is no change): the
    /// renderer compares it between frames to tell whether a still picture may stay as it is.
    static uint64_t Changes() { return _changes; }

    bool Has(const std::string& name) const { return _values.count(name) != 0; }
    float GetFloat(const std::string& name, float fallback = 0) const;
    Vec4 GetVector(const std::string& name, Vec4 fallback = {}) const;
    Color GetColor(const std::string& name, Color fallback = Color::White()) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    const Value* Find(const std::string& name) const {
        auto it = _values.find(name);
        return it == _values.end() ? nullptr : &it->second;
    }
    void Remove(const std::string& name) {
        if (_values.erase(name)) ++_changes;
    }

    void EnableKeyword(const std::string& k) {
        if (_keywords.insert(k).second) ++_changes;
    }
    void DisableKeyword(const std::string& k) {
        if (_keywords.erase(k)) ++_changes;
    }
    bool IsKeywordEnabled(const std::string& k) const { return _keywords.count(k) != 0; }
    const std::set<std::string>& Keywords() const { return _keywords; }

    bool Empty() const { return _values.empty() && _keywords.empty(); }
    void Clear() {
        if (!Empty()) ++_changes;
        _values.clear();
        _keywords.clear();
    }
    const std::unordered_map<std::string, Value>& Values() const { return _values; }
    /// Copies every value of other over the ones here.
    void Merge(const ShaderProperties& other);

private:
    void Set(const std::string& name, Value v);

    static inline uint64_t _changes = 0;
    std::unordered_map<std::string, Value> _values;
    std::set<std::string> _keywords;
};

} // namespace lw
