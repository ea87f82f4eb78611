/*
 * Turns an atlas folder's JSON into AtlasSettings and looks up the overrides for one sprite. Load
 * starts from the in-class defaults, replaces the fields the JSON holds, checks their ranges, then
 * passes each entry under "sprites" to ReadSprite, which fills a fresh SpriteSettings. Errors gain
 * context on the way out: the helpers name the key, Load adds the sprite and then the path.
 */
#include "tools/artbake/AtlasSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace artbake {

namespace {

// The length must match exactly, so a list of three for a pivot is refused; an element that is not
// a number makes get throw.
template <typename T, std::size_t N> std::array<T, N> ReadArray(const nlohmann::json& value, const char* key) {
    if (!value.is_array() || value.size() != N) {
        throw std::runtime_error(std::string("'") + key + "' must be an array of " + std::to_string(N) + " numbers");
    }
    std::array<T, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = value.at(i).get<T>();
    }
    return out;
}

SpriteSettings ReadSprite(const nlohmann::json& j) {
    SpriteSettings s;
    if (j.contains("pivot")) {
        s.pivot = ReadArray<double, 2>(j.at("pivot"), "pivot");
    }
    // Left unset when the key is absent, so a reader can tell "no override" from an explicit
    // false.
    if (j.contains("trim")) {
        s.trim = j.at("trim").get<bool>();
    }
    if (j.contains("wrap")) {
        const nlohmann::json& wrap = j.at("wrap");
        // A boolean sets both axes; a string must be one of the three spellings, so "yx" is
        // refused. "x" gives wrapX true and wrapY false.
        if (wrap.is_boolean()) {
            s.wrapX = s.wrapY = wrap.get<bool>();
        } else if (wrap == "x" || wrap == "y" || wrap == "xy") {
            const std::string axes = wrap.get<std::string>();
            s.wrapX = axes.find('x') != std::string::npos;
            s.wrapY = axes.find('y') != std::string::npos;
        } else {
            throw std::runtime_error("'wrap' must be true, false, \"x\", \"y\" or \"xy\"");
        }
    }
    if (j.contains("size")) {
        s.size = ReadArray<int, 2>(j.at("size"), "size");
        if ((*s.size)[0] <= 0 || (*s.size)[1] <= 0) {
            throw std::runtime_error("'size' must be positive");
        }
    }
    s.scale = j.value("scale", 1.0);
    if (!(s.scale > 0.0)) {
        throw std::runtime_error("'scale' must be positive");
    }
    if (j.contains("border")) {
        s.border = ReadArray<double, 4>(j.at("border"), "border");
    }
    return s;
}

} // namespace

AtlasSettings AtlasSettings::Load(const std::filesystem::path& path) {
    AtlasSettings settings;
    std::ifstream in(path);
    if (!in) {
        return settings;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        // The current value serves as the fallback, so the defaults live only in the struct. A key
        // with the wrong type still throws.
        settings.svgUnitsPerUnit = j.value("svgUnitsPerUnit", settings.svgUnitsPerUnit);
        settings.pixelsPerUnit = j.value("pixelsPerUnit", settings.pixelsPerUnit);
        settings.bleed = j.value("bleed", settings.bleed);
        settings.maxSize = j.value("maxSize", settings.maxSize);
        settings.powerOfTwo = j.value("powerOfTwo", settings.powerOfTwo);
        settings.trim = j.value("trim", settings.trim);
        if (!(settings.svgUnitsPerUnit > 0.0) || !(settings.pixelsPerUnit > 0.0)) {
            throw std::runtime_error("units per unit must be positive");
        }
        if (settings.bleed < 0 || settings.maxSize < 16) {
            throw std::runtime_error("bleed must be >= 0 and maxSize >= 16");
        }
        if (j.contains("sprites")) {
            for (const auto& [name, value] : j.at("sprites").items()) {
                try {
                    settings.sprites[name] = ReadSprite(value);
                } catch (const std::exception& e) {
                    // Rethrown so the outer handler can put the path in front, giving for example
                    // "<path>: sprite 'tree': 'scale' must be positive".
                    throw std::runtime_error("sprite '" + name + "': " + e.what());
                }
            }
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(path.string() + ": " + e.what());
    }
    return settings;
}

// Returns a copy; an unknown name gives no trim override, no wrapping and a scale of 1.
SpriteSettings AtlasSettings::For(const std::string& name) const {
    const auto it = sprites.find(name);
    return it == sprites.end() ? SpriteSettings{} : it->second;
}

} // namespace artbake
