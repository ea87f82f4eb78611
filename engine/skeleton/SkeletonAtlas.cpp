/*
 * Loads an atlas table from JSON and answers where a named region lies in the page. Load finds and
 * checks the files and hands the parsed JSON to Parse, which builds the region map. Skeletons then
 * look regions up by name and convert points within them to page coordinates through RegionUv.
 */
#include "engine/skeleton/SkeletonAtlas.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/JsonNumbers.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace lw {

std::shared_ptr<const SkeletonAtlas> SkeletonAtlas::Load(std::string_view name) {
    std::string key = "SkeletonAtlas:" + std::string(name);
    return Resources::Cached<const SkeletonAtlas>(key, [&]() -> std::shared_ptr<const SkeletonAtlas> {
        std::string file = Resources::FindFile("art/" + std::string(name), {".json"});
        if (file.empty()) return nullptr;
        auto text = Resources::LoadText("art/" + std::string(name));
        if (!text) return nullptr;
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // test catches.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Error("[SkeletonAtlas::Load] {0} is not valid JSON", file);
            return nullptr;
        }
        auto image_ = j.find("image");
        if (image_ != j.end() && !image_->is_string()) {
            Log::Error("[SkeletonAtlas::Load] {0}: \"image\" is not a text", file);
            return nullptr;
        }
        // Without an "image" entry the page takes the atlas's own name: "creature" gives
        // "creature.png".
        const std::string image = image_ != j.end() ? image_->get<std::string>() : std::string(name) + ".png";
        // The page image is a resource path beside the table, checked like every other path from data.
        const std::string imagePath = Resources::FindFile(Resources::FolderOf("art/" + std::string(name)) + image);
        if (imagePath.empty()) {
            Log::Error("[SkeletonAtlas::Load] {0}: no usable page image {1}", file, image);
            return nullptr;
        }
        return Parse(j, imagePath);
    });
}

std::shared_ptr<SkeletonAtlas> SkeletonAtlas::Parse(const nlohmann::json& j, std::string imagePath) {
    auto atlas = std::make_shared<SkeletonAtlas>();
    atlas->_imagePath = std::move(imagePath);
    // at() throws on a missing key or index, so one malformed sprite rejects the whole table
    // instead of leaving it half filled.
    try {
        atlas->_width = JsonInt(j.at("width"));
        atlas->_height = JsonInt(j.at("height"));
        float ppu = j.value("pixelsPerUnit", 100.0f);
        for (const auto& s : j.at("sprites")) {
            AtlasRegion r;
            r.name = s.at("name").get<std::string>();
            const auto& rect = s.at("rect");
            r.x = JsonInt(rect.at(0));
            r.y = JsonInt(rect.at(1));
            r.width = JsonInt(rect.at(2));
            r.height = JsonInt(rect.at(3));
            if (auto p = s.find("pivot"); p != s.end()) r.pivot = {p->at(0).get<float>(), p->at(1).get<float>()};
            r.pixelsPerUnit = s.value("pixelsPerUnit", ppu);
            // Skeleton::Bind divides by this value, so a sprite's zero or negative entry falls
            // back to the table's.
            if (r.pixelsPerUnit <= 0) r.pixelsPerUnit = ppu;
            // When two sprites share a name, the later one wins.
            atlas->_regions[r.name] = r;
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("[SkeletonAtlas::Parse] Malformed atlas table {0}: {1}", atlas->_imagePath, std::string(e.what()));
        return nullptr;
    }
    // RegionUv divides by both sizes.
    if (atlas->_width <= 0 || atlas->_height <= 0) {
        Log::Error("[SkeletonAtlas::Parse] Atlas page {0} has no size", atlas->_imagePath);
        return nullptr;
    }
    return atlas;
}

// The pointer leads into the atlas's own map, so it is valid only while the atlas lives; a
// Skeleton keeps its atlas for that reason.
const AtlasRegion* SkeletonAtlas::FindRegion(std::string_view name) const {
    auto it = _regions.find(std::string(name));
    return it == _regions.end() ? nullptr : &it->second;
}

// Flips y twice, since the table counts rows downwards while both local and the result count
// upwards. In a page 100 high, a region at y = 10 with height 20 has its bottom edge at py = 30,
// so v = 0.7, and its top edge at py = 10, so v = 0.9.
Vec2 SkeletonAtlas::RegionUv(const AtlasRegion& r, Vec2 local) const {
    float px = static_cast<float>(r.x) + local.x * static_cast<float>(r.width);
    float py = static_cast<float>(r.y) + (1 - local.y) * static_cast<float>(r.height);
    return {px / static_cast<float>(_width), 1 - py / static_cast<float>(_height)};
}

} // namespace lw
