#pragma once

#include <cstdint>
#include <vector>

namespace artbake {

/// An 8-bit RGBA image with straight (not premultiplied) alpha, rows top to bottom.
struct Image final {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes: r, g, b, a

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
    bool Empty() const { return width <= 0 || height <= 0; }
};

/// A rectangle in pixels; x, y is the top-left corner.
struct PixelRect final {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

} // namespace artbake
