/*
 * Keeps an image as one tightly packed RGBA byte vector and converts it to and from PNG through
 * libpng's simplified API. Both readers start a png_image and hand it to FinishPng, which checks
 * the size, decodes and wraps the bytes with FromPixels. An empty bitmap is the failure result
 * throughout, so callers test Empty() after loading.
 */
#include "engine/render/Bitmap.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace lw {

namespace {
uint8_t ToByte(float v) {
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 127.5, then 128, while 1
    // becomes 255.5 and is cut to 255. Clamping comes first because converting an out-of-range
    // float to a byte is undefined.
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}
} // namespace

Bitmap::Bitmap(int width, int height, Color fill) : _width(width), _height(height) {
    // The cast makes the whole product size_t, so large images do not overflow int. Sizes must not
    // be negative.
    _pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = ToByte(fill.r);
        _pixels[i + 1] = ToByte(fill.g);
        _pixels[i + 2] = ToByte(fill.b);
        _pixels[i + 3] = ToByte(fill.a);
    }
}

Bitmap Bitmap::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    Bitmap img;
    // The byte count must match exactly: a 2x2 image needs 16 bytes, and other lengths give an
    // empty image.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return img;
    img._width = width;
    img._height = height;
    img._pixels = std::move(rgba);
    return img;
}

// Coordinates are not checked, here or in SetPixel, so callers must stay within the bounds. A byte
// survives the round trip: 128 reads as about 0.502 and is written back as 128.
Color Bitmap::GetPixel(int x, int y) const {
    const uint8_t* p = At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Bitmap::SetPixel(int x, int y, Color c) {
    uint8_t* p = At(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Bitmap::FlipVertically() {
    size_t row = static_cast<size_t>(_width) * 4;
    std::vector<uint8_t> tmp(row);
    // Stopping at half the height keeps rows from being swapped back. With 5 rows, 0 and 4 then 1
    // and 3 trade places, and row 2 stays.
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* a = &_pixels[y * row];
        uint8_t* b = &_pixels[(_height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// Pixels are replaced, alpha included, not blended. Offsets may be negative: at x = -1 the
// source's column 0 is dropped and column 1 lands in column 0.
void Bitmap::Blit(const Bitmap& src, int x, int y) {
    for (int sy = 0; sy < src._height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= _height) continue;
        for (int sx = 0; sx < src._width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= _width) continue;
            std::memcpy(At(dx, dy), src.At(sx, sy), 4);
        }
    }
}

namespace {

// Finishes a read begun on a file or in memory: the header's size is checked before any pixel memory is taken,
// so a header claiming a giant image costs nothing.
Bitmap FinishPng(png_image& png, const std::string& name) {
    if (!Resources::CheckImageSize(name, static_cast<long>(png.width), static_cast<long>(png.height))) {
        // Beginning the read allocated decoder state, which has to be released when leaving before
        // the finish call.
        png_image_free(&png);
        return {};
    }
    // The format must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it: 3x2
    // pixels in RGBA take 24 bytes. It also makes libpng convert grey or palette images.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        Log::Error("[Bitmap::LoadPng] Cannot decode {0}: {1}", name, png.message);
        png_image_free(&png);
        return {};
    }
    return Bitmap::FromPixels(static_cast<int>(png.width), static_cast<int>(png.height), std::move(pixels));
}

} // namespace

Bitmap Bitmap::LoadPng(const std::string& path) {
    png_image png;
    // libpng requires a zeroed struct with its version filled in before a read begins.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        Log::Error("[Bitmap::LoadPng] Cannot read {0}: {1}", path, png.message);
        return {};
    }
    return FinishPng(png, path);
}

// The bytes are read until FinishPng returns, so data must stay valid for the whole call but may
// be freed afterwards.
Bitmap Bitmap::DecodePng(const void* data, size_t size, const std::string& name) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        Log::Error("[Bitmap::LoadPng] Cannot read {0}: {1}", name, png.message);
        return {};
    }
    return FinishPng(png, name);
}

bool Bitmap::SavePng(const std::string& path) const {
    if (Empty()) {
        Log::Error("[Bitmap::SavePng] Nothing to write to {0}", path);
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(_width);
    png.height = static_cast<png_uint_32>(_height);
    png.format = PNG_FORMAT_RGBA;
    // The zero before the pixels keeps 8-bit output as it is, and the zero after them means rows
    // are packed without padding, matching _pixels.
    if (!png_image_write_to_file(&png, path.c_str(), 0, _pixels.data(), 0, nullptr)) {
        Log::Error("[Bitmap::SavePng] Cannot write {0}: {1}", path, png.message);
        return false;
    }
    return true;
}

} // namespace lw
