#include "engine/render/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture2D.h"

namespace lw {

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& name) {
    return Resources::Cached<SpriteAtlas>("atlas:" + name, [&]() -> std::shared_ptr<SpriteAtlas> {
        std::string jsonPath = Resources::FindFile("art/" + name, {".json"});
        if (jsonPath.empty()) {
            Log::Error("[SpriteAtlas::Load] No atlas {0}", name);
            return nullptr;
        }
        std::ifstream in(jsonPath);
        nlohmann::json desc = nlohmann::json::parse(in, nullptr, false);
        if (desc.is_discarded() || !desc.is_object()) {
            Log::Error("[SpriteAtlas::Load] Atlas {0} is not valid JSON", name);
            return nullptr;
        }
        // The image is a resource path beside the description, checked like every other path from data.
        auto image_ = desc.find("image");
        if (image_ != desc.end() && !image_->is_string()) {
            Log::Error("[SpriteAtlas::Load] Atlas {0}: \"image\" is not a text", name);
            return nullptr;
        }
        const std::string imageName = image_ != desc.end() ? image_->get<std::string>() : name + ".png";
        const std::string imagePath = Resources::FindFile(Resources::FolderOf("art/" + name) + imageName);
        if (imagePath.empty()) {
            Log::Error("[SpriteAtlas::Load] Atlas {0}: no usable image {1}", name, imageName);
            return nullptr;
        }
        Bitmap image = Bitmap::LoadPng(imagePath);
        if (image.Empty()) return nullptr;
        return FromJson(name, desc, image);
    });
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const std::string& name, const nlohmann::json& desc,
                                                   const Bitmap& image) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_name = name;
    // Header values of the wrong type take their defaults (the sprites can still be cut from the image).
    auto premultiplied_ = desc.find("premultiplied");
    const bool premultiplied = premultiplied_ != desc.end() && premultiplied_->is_boolean() && premultiplied_->get<bool>();
    atlas->_texture = Texture2D::Create(image, premultiplied);
    atlas->_texture->SetName(name);
    float W = static_cast<float>(image.Width()), H = static_cast<float>(image.Height());
    auto ppu_ = desc.find("pixelsPerUnit");
    const float defaultPpu = ppu_ != desc.end() && ppu_->is_number() ? ppu_->get<float>() : 100.0f;
    auto sprites = desc.find("sprites");
    if (sprites == desc.end() || !sprites->is_array()) {
        Log::Error("[SpriteAtlas::FromJson] Atlas {0} has no sprite list", name);
        return atlas;
    }
    for (const auto& j : *sprites) {
        // One bad entry is skipped; the rest of the atlas stays usable.
        try {
            auto s = std::make_shared<Sprite>();
            s->name = j.at("name").get<std::string>();
            auto r = j.at("rect");
            float x = r.at(0).get<float>(), y = r.at(1).get<float>(), w = r.at(2).get<float>(),
                  h = r.at(3).get<float>();
            if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > W || y + h > H) throw std::out_of_range("rect");
            s->texture = atlas->_texture;
            s->uv = {x / W, 1 - (y + h) / H, (x + w) / W, 1 - y / H};
            s->pixelSize = {w, h};
            s->pixelsPerUnit = j.value("pixelsPerUnit", defaultPpu);
            if (s->pixelsPerUnit <= 0) s->pixelsPerUnit = defaultPpu > 0 ? defaultPpu : 100;
            if (auto p = j.find("pivot"); p != j.end()) s->pivot = {p->at(0).get<float>(), p->at(1).get<float>()};
            if (auto b = j.find("border"); b != j.end())
                s->border = {b->at(0).get<float>(), b->at(1).get<float>(), b->at(2).get<float>(),
                             b->at(3).get<float>()};
            atlas->_sprites[s->name] = s;
        } catch (const std::exception& e) {
            Log::Error("[SpriteAtlas::FromJson] Atlas {0}: skipping a bad sprite entry ({1})", name, e.what());
        }
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::Find(const std::string& sprite) const {
    auto it = _sprites.find(sprite);
    return it == _sprites.end() ? nullptr : it->second;
}

} // namespace lw
