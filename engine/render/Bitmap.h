#pragma once
// Bitmap: RGBA8 pixels in memory, rows top to bottom, with PNG reading and writing (libpng).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lw {

class Bitmap final {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = Color::Clear());

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _pixels.empty(); }
    /// Four bytes per pixel, row 0 at the top.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& Pixels() { return _pixels; }
    uint8_t* At(int x, int y) { return &_pixels[(static_cast<size_t>(y) * _width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &_pixels[(static_cast<size_t>(y) * _width + x) * 4]; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    /// Reverses the row order (GL reads rows bottom to top).
    void FlipVertically();
    /// Copies src into this image with its top-left corner at (x, y), clipped to the bounds.
    void Blit(const Bitmap& src, int x, int y);

    /// Reads a PNG file as RGBA8; an empty image (and a logged error) when it cannot, or when its header claims
    /// more than Resources::MAX_IMAGE_SIDE pixels on a side (refused before decoding).
    static Bitmap LoadPng(const std::string& path);
    /// The same from PNG bytes in memory; name is used in the log.
    static Bitmap DecodePng(const void* data, size_t size, const std::string& name);
    /// Writes RGBA8 as PNG; false (and a logged error) when the file cannot be written.
    bool SavePng(const std::string& path) const;

    static Bitmap FromPixels(int width, int height, std::vector<uint8_t> rgba);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace lw
