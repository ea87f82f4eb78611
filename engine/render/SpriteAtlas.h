#pragma once
// SpriteAtlas: one baked atlas — its pixels and a JSON description of its sprites:
//   {"image": "forest.png", "texture": "forest.tex", "width": 512, "height": 512, "premultiplied": false,
//    "pixelsPerUnit": 100,
//    "sprites": [{"name": "tree", "rect": [x, y, w, h], "pivot": [0.5, 0], "pixelsPerUnit": 100,
//                 "border": [l, t, r, b]}, ...]}
// rect is in pixels from the image's top-left corner; pivot is normalised from the bottom-left.
// "texture" names the pixels ready for upload (see TextureFile), which the game loads; without it the PNG
// ("image", straight alpha unless "premultiplied") is decoded. Loaded by name through Resources
// ("art/<name>.json"), cached while anything holds it. Preload starts reading an atlas on a worker thread
// (a scene being loaded asks for the atlases it names), so Load later only uploads.

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"

namespace lw {

class SpriteAtlas final {
public:
    /// The atlas "forest" (art/forest.json); null (and a logged error) when missing or malformed.
    static std::shared_ptr<SpriteAtlas> Load(const std::string& name);
    /// An atlas from a description and its image (tests, generated atlases).
    static std::shared_ptr<SpriteAtlas> FromJson(const std::string& name, const nlohmann::json& description,
                                                 const Bitmap& image);
    /// An atlas from a description and its uploaded texture.
    static std::shared_ptr<SpriteAtlas> FromTexture(const std::string& name, const nlohmann::json& description,
                                                    std::shared_ptr<Texture2D> texture);
    /// Starts reading the atlas's pixels on a worker thread unless it is loaded or being read already.
    static void Preload(const std::string& name);
    /// Preloads every atlas that scene or template data names in a sprite reference ("atlas/sprite").
    static void PreloadReferencedBy(const nlohmann::json& data);
    /// Atlases being read that no Load has taken yet.
    static size_t PendingCount();
    /// Lets go of every atlas read that no Load took.
    static void DropPending();

    const std::string& Name() const { return _name; }
    std::shared_ptr<Sprite> Find(const std::string& sprite) const;
    const std::map<std::string, std::shared_ptr<Sprite>>& Sprites() const { return _sprites; }
    const std::shared_ptr<Texture2D>& GetTexture() const { return _texture; }

private:
    std::string _name;
    std::shared_ptr<Texture2D> _texture;
    std::map<std::string, std::shared_ptr<Sprite>> _sprites;
};

} // namespace lw
