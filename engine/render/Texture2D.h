#pragma once
// Texture2D: a texture made from RGBA8 pixels. Update() replaces the pixels in place (video frames,
// dynamic art); pixels are given top row first and with straight alpha unless told otherwise.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"

namespace lw {

class Texture2D final : public Texture {
public:
    /// A texture of the image (straight alpha unless premultiplied says otherwise).
    static std::shared_ptr<Texture2D> Create(const Bitmap& image, bool premultiplied = false);
    /// An empty (transparent) texture of the given size, to be filled with Update.
    static std::shared_ptr<Texture2D> Create(int width, int height);
    /// A texture from pixels already in upload order (premultiplied, bottom row first), uploaded as they are:
    /// no copy is made or kept.
    static std::shared_ptr<Texture2D> FromUploadOrder(int width, int height, const uint8_t* rgba);
    /// A PNG file; null (and a logged error) when it cannot be read.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path, bool premultiplied = false);

    /// Replaces all pixels: width x height x 4 bytes, top row first. A different size reallocates.
    void Update(const uint8_t* rgba, int width, int height, bool premultiplied = false);
    void Update(const Bitmap& image, bool premultiplied = false);
    /// Replaces a region (x, y from the top-left) without touching the rest.
    void UpdateRegion(int x, int y, const Bitmap& image, bool premultiplied = false);

    /// One-pixel textures used as defaults for unset shader textures.
    static std::shared_ptr<Texture2D> White();
    static std::shared_ptr<Texture2D> Black();
    static std::shared_ptr<Texture2D> Gray();
    static std::shared_ptr<Texture2D> Default(const std::string& name);

    Texture2D() = default;

private:
    void Upload(const uint8_t* rgba, int x, int y, int width, int height, bool premultiplied, bool whole);
    void Store(const uint8_t* uploadOrder, int x, int glY, int width, int height, bool whole);
    /// The flipped (and premultiplied) copy of the last upload. A texture filled once (an atlas, a glyph page)
    /// frees it at once; one that is updated again and again (video) keeps it, so frames do not allocate.
    std::vector<uint8_t> _scratch;
    int _uploadCount = 0;
};

} // namespace lw
