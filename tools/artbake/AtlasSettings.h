#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace artbake {

/// Per-sprite overrides from the atlas's settings file.
struct SpriteSettings final {
    std::optional<std::array<double, 2>> pivot; // normalised, (0, 0) = bottom-left of the untrimmed canvas
    std::optional<bool> trim;
    bool wrapX = false;                           // tileable across: bleed repeats the opposite edge, no trim across
    bool wrapY = false;                           // tileable up and down: likewise
    std::optional<std::array<int, 2>> size;       // target size in pixels (fits inside, keeps aspect)
    double scale = 1.0;                           // multiplies the atlas's raster scale
    std::optional<std::array<double, 4>> border;  // 9-slice border in SVG units: left, top, right, bottom
};

/// How one atlas folder is baked; read from `settings.json` in the folder, every field optional.
struct AtlasSettings final {
    double svgUnitsPerUnit = 100.0; // SVG user units that make one world unit
    double pixelsPerUnit = 100.0;   // atlas pixels per world unit
    int bleed = 2;
    int maxSize = 2048;
    bool powerOfTwo = true;
    bool trim = true;
    std::map<std::string, SpriteSettings> sprites;

    /// The settings at `path`, or the defaults when there is no such file. Throws on malformed JSON or
    /// fields of the wrong type, naming the file.
    static AtlasSettings Load(const std::filesystem::path& path);

    /// The overrides for one sprite (defaults when it has none).
    SpriteSettings For(const std::string& name) const;
};

} // namespace artbake
