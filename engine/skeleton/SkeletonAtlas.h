#pragma once
// SkeletonAtlas: the sprite table of a baked art atlas (art/<name>.json next to art/<name>.png): where each
// region sits in the page, its size in pixels, its pivot and its pixels per world unit. Skeletons take the
// size, pivot and texture coordinates of their region attachments from it.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace lw {

struct AtlasRegion {
    std::string name;
    /// Rect in the page in pixels, origin top-left, y down.
    int x = 0, y = 0, width = 0, height = 0;
    /// Pivot within the rect, (0, 0) bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
};

class SkeletonAtlas final {
public:
    /// The atlas art/<name>, cached; null when it has not been baked (no log: skeletons work without images).
    static std::shared_ptr<const SkeletonAtlas> Load(std::string_view name);
    /// Reads an atlas table; imagePath is the page's full path. Null with a logged error when malformed.
    static std::shared_ptr<SkeletonAtlas> Parse(const nlohmann::json& json, std::string imagePath);

    const std::string& ImagePath() const { return _imagePath; }
    int PageWidth() const { return _width; }
    int PageHeight() const { return _height; }
    const AtlasRegion* FindRegion(std::string_view name) const;
    /// A point of a region, (0, 0) its bottom-left and (1, 1) its top-right, as texture coordinates of the
    /// page (0..1, v up: 0 is the bottom row, as GL samples).
    Vec2 RegionUv(const AtlasRegion& region, Vec2 local) const;

private:
    std::string _imagePath;
    int _width = 1, _height = 1;
    std::unordered_map<std::string, AtlasRegion> _regions;
};

} // namespace lw
