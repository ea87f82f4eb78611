#include "engine/render/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureFile.h"

namespace lw {

namespace {

/// An atlas whose pixels a worker thread is reading while the main thread goes on.
struct PendingAtlas {
    nlohmann::json description;
    std::string jsonPath;
    std::string texPath;
    std::future<TexturePixels> pixels;
};

std::map<std::string, PendingAtlas>& Pending() {
    static std::map<std::string, PendingAtlas> pending;
    return pending;
}

/// The description of atlas name and the path of its upload-ready pixels ("" when it has only a PNG).
bool ReadDescription(const std::string& name, nlohmann::json& desc, std::string& jsonPath, std::string& texPath) {
    jsonPath = Resources::FindFile("art/" + name, {".json"});
    if (jsonPath.empty()) {
        Log::Error("[SpriteAtlas::Load] No atlas {0}", name);
        return false;
    }
    std::ifstream in(jsonPath);
    desc = nlohmann::json::parse(in, nullptr, false);
    if (desc.is_discarded() || !desc.is_object()) {
        Log::Error("[SpriteAtlas::Load] Atlas {0} is not valid JSON", name);
        return false;
    }
    texPath.clear();
    // The baked pixels are a resource path beside the description, checked like every other path from data.
    auto tex = desc.find("texture");
    if (tex != desc.end() && tex->is_string())
        texPath = Resources::FindFile(Resources::FolderOf("art/" + name) + tex->get<std::string>());
    return true;
}

/// The atlas from its description and the pixels read for it; from the PNG when there are none.
std::shared_ptr<SpriteAtlas> Finish(const std::string& name, const nlohmann::json& desc, const std::string& /*jsonPath*/,
                                    const std::string& texPath, TexturePixels pixels) {
    if (!texPath.empty()) {
        if (pixels.Ok()) {
            auto texture = Texture2D::FromUploadOrder(pixels.width, pixels.height, pixels.rgba.data());
            return SpriteAtlas::FromTexture(name, desc, std::move(texture));
        }
        Log::Error("[SpriteAtlas::Load] Atlas {0}: cannot read {1} ({2}); using its PNG", name, texPath, pixels.error);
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
    return SpriteAtlas::FromJson(name, desc, image);
}

} // namespace

void SpriteAtlas::Preload(const std::string& name) {
    if (name.empty() || Resources::IsCached("atlas:" + name) || Pending().count(name)) return;
    PendingAtlas p;
    if (!ReadDescription(name, p.description, p.jsonPath, p.texPath) || p.texPath.empty()) return;
    p.pixels = std::async(std::launch::async, [path = p.texPath] { return TextureFile::Read(path); });
    Pending().emplace(name, std::move(p));
}

size_t SpriteAtlas::PendingCount() { return Pending().size(); }

void SpriteAtlas::DropPending() {
    // Waits for the workers still reading (their pixels go unused).
    Pending().clear();
}

// A scene read names its atlases: start reading them; once it is up, what it did not take is let go.
[[maybe_unused]] static const bool hooked =
    (SceneManager::AddDataHooks({&SpriteAtlas::PreloadReferencedBy, &SpriteAtlas::DropPending}), true);

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& name) {
    return Resources::Cached<SpriteAtlas>("atlas:" + name, [&]() -> std::shared_ptr<SpriteAtlas> {
        if (auto it = Pending().find(name); it != Pending().end()) {
            // Read by a worker (usually done by now): only the upload is left for this thread.
            PendingAtlas p = std::move(it->second);
            Pending().erase(it);
            return Finish(name, p.description, p.jsonPath, p.texPath, p.pixels.get());
        }
        nlohmann::json desc;
        std::string jsonPath, texPath;
        if (!ReadDescription(name, desc, jsonPath, texPath)) return nullptr;
        return Finish(name, desc, jsonPath, texPath, texPath.empty() ? TexturePixels{} : TextureFile::Read(texPath));
    });
}

void SpriteAtlas::PreloadReferencedBy(const nlohmann::json& data) {
    // Any string "atlas/sprite" whose first part names a baked atlas; templates named in the data are
    // followed, since their objects are built with the scene.
    std::set<std::string> templatesSeen;
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
        if (j.is_object() || j.is_array()) {
            for (const auto& v : j) visit(v);
            return;
        }
        if (!j.is_string()) return;
        const std::string& s = j.get_ref<const std::string&>();
        auto slash = s.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == s.size() || s.size() > 200) return;
        if (s.rfind("Prefabs/", 0) == 0) {
            if (templatesSeen.insert(s).second &&
                !Resources::FindFile("templates/" + s.substr(8), {".json"}).empty())
                if (auto t = Resources::LoadTemplate(s)) visit(*t);
            return;
        }
        const std::string atlas = s.substr(0, slash);
        if (atlas.find_first_of(". ") != std::string::npos) return;
        if (!Resources::IsCached("atlas:" + atlas) && !Pending().count(atlas) &&
            !Resources::FindFile("art/" + atlas, {".json"}).empty())
            Preload(atlas);
    };
    visit(data);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const std::string& name, const nlohmann::json& desc,
                                                   const Bitmap& image) {
    // Header values of the wrong type take their defaults (the sprites can still be cut from the image).
    auto premultiplied_ = desc.find("premultiplied");
    const bool premultiplied = premultiplied_ != desc.end() && premultiplied_->is_boolean() && premultiplied_->get<bool>();
    return FromTexture(name, desc, Texture2D::Create(image, premultiplied));
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromTexture(const std::string& name, const nlohmann::json& desc,
                                                      std::shared_ptr<Texture2D> texture) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_name = name;
    atlas->_texture = std::move(texture);
    atlas->_texture->SetName(name);
    float W = static_cast<float>(atlas->_texture->Width()), H = static_cast<float>(atlas->_texture->Height());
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
            if (auto c = j.find("cells"); c != j.end()) {
                // Rows come from the bake top first; the sprite keeps them bottom first, as its texture
                // coordinates run.
                int cols = c->at(0).get<int>(), rows = c->at(1).get<int>();
                std::string kinds = c->at(2).get<std::string>();
                if (cols <= 0 || rows <= 0 || kinds.size() != static_cast<size_t>(cols) * static_cast<size_t>(rows))
                    throw std::out_of_range("cells");
                s->cellColumns = cols;
                s->cellRows = rows;
                s->cells.resize(kinds.size());
                for (int r = 0; r < rows; ++r)
                    kinds.copy(&s->cells[static_cast<size_t>(r * cols)], static_cast<size_t>(cols),
                               static_cast<size_t>((rows - 1 - r) * cols));
            }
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
