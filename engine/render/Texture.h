#pragma once
// Texture: a GL texture with its size, filter and wrap. Texture2D (pixels) and RenderTexture (a drawable
// target) derive from it. Textures are always held by std::shared_ptr, so materials, global shader values
// and the temporary pool can share them safely. Colours are stored with premultiplied alpha.

#include <cstdint>
#include <memory>
#include <string>

namespace lw {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture : public std::enable_shared_from_this<Texture> {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode mode);
    TextureWrapMode Wrap() const { return _wrap; }
    void SetWrap(TextureWrapMode mode);
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// The GL name, valid in the context it was made in (0 when there is no context).
    uint32_t Handle() const;
    /// Counts pixel uploads into any texture (video frames, glyphs): a still picture must be drawn again
    /// after one.
    static uint64_t Uploads() { return _uploads; }

protected:
    Texture() = default;
    void ApplySampling() const;
    void ReleaseHandle();

    static inline uint64_t _uploads = 0;
    uint32_t _handle = 0;
    uint64_t _generation = 0;
    int _width = 0;
    int _height = 0;
    FilterMode _filter = FilterMode::Bilinear;
    TextureWrapMode _wrap = TextureWrapMode::Clamp;
    std::string _name;
};

} // namespace lw
