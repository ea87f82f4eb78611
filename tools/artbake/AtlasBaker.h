#pragma once

#include "tools/artbake/AtlasSettings.h"
#include "tools/artbake/Image.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace artbake {

/// One sprite ready for packing: its trimmed pixels with the bleed border already added.
struct BakedSprite final {
    std::string name;
    Image padded;                   // bleed + content + bleed
    PixelRect content;              // where the content lies inside `padded`
    std::array<int, 2> sourceSize{}; // untrimmed size in pixels
    std::array<int, 2> trimOffset{}; // top-left of the content inside the untrimmed canvas
    std::array<double, 2> pivot{};   // normalised within the content, (0, 0) = bottom-left
    double pixelsPerUnit = 100.0;
    bool wrapX = false;
    bool wrapY = false;
    std::optional<std::array<int, 4>> border; // 9-slice, pixels: left, top, right, bottom
};

/// What a bake produced, for the log line.
struct BakeStats final {
    int spriteCount = 0;
    int width = 0;
    int height = 0;
    double seconds = 0.0;
};

/// Bakes one atlas folder: every SVG below it (recursively) becomes a sprite of `<outDir>/<name>.png`, described
/// by `<outDir>/<name>.json`. Throws with a readable message on bad art or settings.
class AtlasBaker final {
public:
    AtlasBaker(std::filesystem::path atlasDir, std::string atlasName, int jobs);

    BakeStats Bake(const std::filesystem::path& outDir);

    /// Trims, pads and measures one rasterised sprite under the given settings (exposed for checks).
    static BakedSprite Prepare(const std::string& name, const Image& raster, const AtlasSettings& atlas,
                               const SpriteSettings& sprite, double pixelsPerSvgUnit, double rasterPpu,
                               const std::optional<std::array<double, 2>>& pivotPx);

private:
    std::vector<std::filesystem::path> FindSvgs() const;

    std::filesystem::path _atlasDir;
    std::string _atlasName;
    int _jobs;
};

} // namespace artbake
