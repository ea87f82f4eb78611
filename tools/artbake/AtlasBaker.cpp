/*
 * Bakes a folder of SVG drawings into one atlas: a PNG, a texture file and a JSON list that says
 * where each sprite lies. Bake loads the settings, lets worker threads rasterise the drawings and
 * run Prepare on each, then packs, blits and writes on the calling thread. The workers share only
 * a file counter, one result slot per file and the first error, and they are joined before packing
 * starts. Output is written only once every sprite is baked and packed, so a bad drawing leaves
 * the output folder untouched.
 */
#include "tools/artbake/AtlasBaker.h"

#include "engine/render/TextureFile.h"

#include "tools/artbake/ImageOps.h"
#include "tools/artbake/PngWriter.h"
#include "tools/artbake/SkylinePacker.h"
#include "tools/artbake/SvgRasterizer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace artbake {

namespace {

/// [columns, rows, kinds] for a sprite large enough to be worth splitting (cells of about 64 texels, at most
/// 16 a side: finer cells leave out a little more but cost more triangles to set up), or an empty value when
/// the grid would have nothing to leave out or draw unblended.
nlohmann::ordered_json CellGrid(const BakedSprite& s) {
    // Sizes round to the nearest cell count: 300 x 130 gives 332 / 64 = 5 columns and 162 / 64 = 2
    // rows. The clamp keeps a thin strip at one row, where the division gives 0, and a 1100-texel
    // side at 16 instead of 17.
    constexpr int MIN_AREA = 128 * 128, CELL = 64, MAX_CELLS = 16;
    if (s.content.w * s.content.h < MIN_AREA || s.border) return {};
    const int cols = std::clamp((s.content.w + CELL / 2) / CELL, 1, MAX_CELLS);
    const int rows = std::clamp((s.content.h + CELL / 2) / CELL, 1, MAX_CELLS);
    const std::string kinds = ClassifyCells(s.padded, s.content, cols, rows);
    // Only 'b' cells means the grid would gain nothing. The null JSON returned here counts as
    // empty, so Bake leaves out the "cells" key.
    if (kinds.find_first_not_of('b') == std::string::npos) return {};
    return nlohmann::ordered_json::array({cols, rows, kinds});
}

} // namespace

namespace {

// Enough for bilinear filtering and a few mip levels to see colour, not black, around every edge.
constexpr int DILATE_PASSES = 8;
constexpr const char* SETTINGS_FILE = "settings.json";

// Keeps the JSON numbers short: 0.123456 becomes 0.1235.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// The temporary file sits beside the target, so the rename stays on one file system and swaps the
// new text in at once; a reader finds the old file or the new one, not half of one.
void WriteTextAtomically(const std::string& text, const std::filesystem::path& path) {
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        // The block closes the stream before the rename, so the buffered text has been handed over
        // by then.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            throw std::runtime_error(temp.string() + ": write failed");
        }
    }
    std::filesystem::rename(temp, path);
}

} // namespace

// At least one job is kept, so a count of zero or less still bakes, on a single worker.
AtlasBaker::AtlasBaker(std::filesystem::path atlasDir, std::string atlasName, int jobs)
    : _atlasDir(std::move(atlasDir)), _atlasName(std::move(atlasName)), _jobs(std::max(1, jobs)) {}

std::vector<std::filesystem::path> AtlasBaker::FindSvgs() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_atlasDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives the sprites the same order in every bake of
    // the same files.
    std::sort(files.begin(), files.end());
    std::set<std::string> names;
    for (const auto& file : files) {
        if (!names.insert(file.stem().string()).second) {
            throw std::runtime_error(file.string() + ": another SVG in this atlas has the name '" +
                                     file.stem().string() + "'");
        }
    }
    return files;
}

// Turns one raster into a sprite ready to pack: trimmed, with its pivot and border moved to the
// trimmed area, and padded. It works from its arguments alone, so several workers can run it at
// once.
BakedSprite AtlasBaker::Prepare(const std::string& name, const Image& raster, const AtlasSettings& atlas,
                                const SpriteSettings& sprite, double pixelsPerSvgUnit, double rasterPpu,
                                const std::optional<std::array<double, 2>>& pivotPx) {
    BakedSprite out;
    out.name = name;
    out.wrapX = sprite.wrapX;
    out.wrapY = sprite.wrapY;
    out.pixelsPerUnit = rasterPpu;
    out.sourceSize = {raster.width, raster.height};

    // A tileable axis keeps its full period; the other axis may still be trimmed.
    PixelRect bounds{0, 0, raster.width, raster.height};
    // The sprite's own trim setting wins over the atlas's. With both axes tiling there is nothing
    // to trim.
    if (sprite.trim.value_or(atlas.trim) && !(sprite.wrapX && sprite.wrapY)) {
        const PixelRect opaque = OpaqueBounds(raster);
        // A clear 100 x 60 drawing keeps the pixel at (50, 30), even if one axis tiles. The size
        // of 1 also keeps the pivot division below away from zero.
        if (opaque.w == 0) {
            // A clear drawing still gets a (clear) pixel so the game can look it up.
            bounds = {raster.width / 2, raster.height / 2, 1, 1};
        } else {
            if (!sprite.wrapX) {
                bounds.x = opaque.x;
                bounds.w = opaque.w;
            }
            if (!sprite.wrapY) {
                bounds.y = opaque.y;
                bounds.h = opaque.h;
            }
        }
    }
    out.trimOffset = {bounds.x, bounds.y};

    // The pivot in canvas pixels from the top-left: the settings file wins over the SVG's own data-pivot.
    double px = raster.width * 0.5;
    double py = raster.height * 0.5;
    // The settings pivot is a fraction of the whole canvas with y pointing up, hence the flip:
    // (0.5, 0) on a 200 x 100 raster is pixel (100, 100), the middle of the bottom edge.
    if (sprite.pivot) {
        px = (*sprite.pivot)[0] * raster.width;
        py = (1.0 - (*sprite.pivot)[1]) * raster.height;
    } else if (pivotPx) {
        px = (*pivotPx)[0];
        py = (*pivotPx)[1];
    }
    // The pivot becomes a fraction of the trimmed area, y up again. With a 100 x 100 canvas
    // trimmed to 40 x 60 at (20, 10), the centre (50, 50) gives (0.75, 0.3333). It may fall
    // outside 0 to 1 when the trim cuts the pivot point away.
    out.pivot = {(px - bounds.x) / bounds.w, 1.0 - (py - bounds.y) / bounds.h};

    if (sprite.border) {
        // Borders come as left, top, right, bottom in SVG units from the canvas edge. Each loses
        // what the trim removed on its side: 12 units at 2 pixels each are 24, and a trim of 10
        // leaves 14. A trim deeper than the border leaves 0.
        const auto& b = *sprite.border;
        const auto toPixels = [&](double units) { return static_cast<int>(std::lround(units * pixelsPerSvgUnit)); };
        const int right = raster.width - (bounds.x + bounds.w);
        const int bottom = raster.height - (bounds.y + bounds.h);
        out.border = std::array<int, 4>{std::max(0, toPixels(b[0]) - bounds.x), std::max(0, toPixels(b[1]) - bounds.y),
                                        std::max(0, toPixels(b[2]) - right), std::max(0, toPixels(b[3]) - bottom)};
    }

    Image content = Crop(raster, bounds);
    // Runs before the bleed is added, so the padding is made from pixels that already carry the
    // spread colour.
    DilateColour(content, DILATE_PASSES);
    out.padded = AddBleed(content, atlas.bleed, sprite.wrapX, sprite.wrapY);
    // Relative to the padded image; Bake adds the sprite's place in the atlas to it.
    out.content = {atlas.bleed, atlas.bleed, bounds.w, bounds.h};
    return out;
}

BakeStats AtlasBaker::Bake(const std::filesystem::path& outDir) {
    const auto start = std::chrono::steady_clock::now();
    const AtlasSettings settings = AtlasSettings::Load(_atlasDir / SETTINGS_FILE);
    const std::vector<std::filesystem::path> files = FindSvgs();
    if (files.empty()) {
        throw std::runtime_error(_atlasDir.string() + ": no SVG files");
    }
    {
        std::set<std::string> names;
        for (const auto& file : files) {
            names.insert(file.stem().string());
        }
        // A leftover settings entry, say for a renamed drawing, only prints a warning; the bake
        // goes on.
        for (const auto& [name, unused] : settings.sprites) {
            if (!names.count(name)) {
                std::cerr << "lw_artbake: " << _atlasName << ": settings name a sprite '" << name
                          << "' that has no SVG\n";
            }
        }
    }

    const double baseScale = settings.pixelsPerUnit / settings.svgUnitsPerUnit;
    // Sized up front, so each worker writes its own slot without a lock and the results keep the
    // order of files whichever worker ends first.
    std::vector<BakedSprite> sprites(files.size());
    std::atomic<std::size_t> next{0};
    std::mutex errorMutex;
    std::exception_ptr firstError;
    const auto work = [&] {
        // The atomic counter hands each index to one worker only, and a worker that finishes early
        // simply takes the next file.
        for (std::size_t i = next++; i < files.size(); i = next++) {
            try {
                const std::string name = files[i].stem().string();
                const SpriteSettings sprite = settings.For(name);
                RasterRequest request;
                // The sprite's scale changes resolution, not world size. With 100 pixels and 50
                // SVG units per world unit, a 200-unit drawing is 400 pixels at 100 per unit; at
                // scale 0.5 it is 200 pixels at 50 per unit, 4 world units both times.
                request.pixelsPerSvgUnit = baseScale * sprite.scale;
                request.fitSize = sprite.size;
                // Leaves room for the bleed on both sides: with a maximum of 2048 and a bleed of
                // 2, a drawing may be 2044 pixels long.
                request.maxSide = settings.maxSize - 2 * settings.bleed;
                const RasterizedSvg raster = RasterizeSvg(files[i], request);
                // World size stays the SVG size over svgUnitsPerUnit whatever the raster scale.
                const double ppu = raster.pixelsPerSvgUnit * settings.svgUnitsPerUnit;
                sprites[i] = Prepare(name, raster.image, settings, sprite, raster.pixelsPerSvgUnit, ppu, raster.pivotPx);
            } catch (...) {
                // An exception leaving a thread's function would end the program, so the first one
                // is kept and rethrown after the join. The other files are still processed, and
                // with several failures timing decides which one is reported.
                const std::lock_guard lock(errorMutex);
                if (!firstError) {
                    firstError = std::current_exception();
                }
            }
        }
    };
    {
        // Each jthread joins when this block ends, so sprites and firstError can be read without a
        // lock afterwards.
        std::vector<std::jthread> workers;
        const int count = std::min<int>(_jobs, static_cast<int>(files.size()));
        for (int j = 0; j < count; ++j) {
            workers.emplace_back(work);
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }

    std::vector<PixelRect> sizes;
    sizes.reserve(sprites.size());
    for (const BakedSprite& s : sprites) {
        sizes.push_back({0, 0, s.padded.width, s.padded.height});
    }
    // The packer gets the padded sizes, so neighbours are kept apart by their bleed. Placement i
    // belongs to sprite i.
    const std::optional<PackResult> packed = PackAll(sizes, settings.maxSize, settings.powerOfTwo);
    if (!packed) {
        long long area = 0;
        for (const PixelRect& r : sizes) {
            area += static_cast<long long>(r.w) * r.h;
        }
        throw std::runtime_error(_atlasName + ": " + std::to_string(sprites.size()) + " sprites (" +
                                 std::to_string(area) + " px) do not fit into " + std::to_string(settings.maxSize) +
                                 "x" + std::to_string(settings.maxSize) + "; lower pixelsPerUnit or split the atlas");
    }

    Image atlas(packed->width, packed->height);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const BakedSprite& s = sprites[i];
        const PixelRect& at = packed->placements[i];
        Blit(s.padded, atlas, at.x, at.y);
        nlohmann::ordered_json j;
        j["name"] = s.name;
        // The rect leaves out the bleed that Blit copied along: a sprite placed at (100, 40) with
        // a bleed of 2 starts at (102, 42).
        j["rect"] = {at.x + s.content.x, at.y + s.content.y, s.content.w, s.content.h};
        j["size"] = {s.content.w, s.content.h};
        j["pivot"] = {Round4(s.pivot[0]), Round4(s.pivot[1])};
        j["pixelsPerUnit"] = Round4(s.pixelsPerUnit);
        j["sourceSize"] = {s.sourceSize[0], s.sourceSize[1]};
        j["trimOffset"] = {s.trimOffset[0], s.trimOffset[1]};
        if (s.border) {
            j["border"] = {(*s.border)[0], (*s.border)[1], (*s.border)[2], (*s.border)[3]};
        }
        if (s.wrapX || s.wrapY) {
            j["wrap"] = std::string(s.wrapX ? "x" : "") + (s.wrapY ? "y" : "");
        }
        // Large sprites get a grid of cells: the game leaves out the clear ones and draws the opaque ones
        // without blending, which is most of the cost of big backdrops on a software rasteriser.
        if (const auto cells = CellGrid(s); !cells.empty()) j["cells"] = cells;
        list.push_back(std::move(j));
    }

    // One sprite per line keeps the file easy to read and to diff between bakes.
    nlohmann::ordered_json header;
    header["image"] = _atlasName + ".png";
    header["width"] = packed->width;
    header["height"] = packed->height;
    header["premultiplied"] = false;
    // What the game loads: the same pixels premultiplied and in upload order, compressed for a fast decode.
    header["texture"] = _atlasName + ".tex";
    header["pixelsPerUnit"] = Round4(settings.pixelsPerUnit);
    header["bleed"] = settings.bleed;
    std::string text = "{\n";
    for (const auto& [key, value] : header.items()) {
        // Each header line can end in a comma because the sprite list always follows.
        text += "  \"" + key + "\": " + value.dump() + ",\n";
    }
    text += "  \"sprites\": [\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += "    " + list[i].dump() + (i + 1 < list.size() ? ",\n" : "\n");
    }
    text += "  ]\n}\n";

    std::filesystem::create_directories(outDir);
    WritePng(atlas, outDir / (_atlasName + ".png"));
    if (!lw::TextureFile::Write((outDir / (_atlasName + ".tex")).string(), atlas.width, atlas.height, atlas.pixels.data()))
        throw std::runtime_error("cannot write " + (outDir / (_atlasName + ".tex")).string());
    // Written after both images, so a failed texture write throws while the previous list is still
    // in place.
    WriteTextAtomically(text, outDir / (_atlasName + ".json"));

    BakeStats stats;
    stats.spriteCount = static_cast<int>(sprites.size());
    stats.width = packed->width;
    stats.height = packed->height;
    stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

} // namespace artbake
