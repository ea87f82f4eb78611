#pragma once
// SkeletonRasterizer: draws a SkeletonMesh into an RGBA image on the CPU, for thumbnails, previews and tests
// without a GL context: textured triangles with bilinear sampling of the atlas page, modulated by the vertex
// colours, blended with straight alpha (source over). Without a page each part is filled with its colour.
// RasterImage is the small 8-bit RGBA image it works on, read from and written to PNG with libpng.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace lw {

struct RasterImage {
    int width = 0, height = 0;
    /// Rows top to bottom, 4 bytes per pixel (straight alpha).
    std::vector<uint8_t> pixels;

    RasterImage() = default;
    RasterImage(int w, int h, Color fill = Color::Clear());
    bool Empty() const { return width <= 0 || height <= 0; }
    /// Reads any PNG as RGBA; an empty image with a logged error on failure.
    static RasterImage LoadPng(const std::string& path);
    bool SavePng(const std::string& path) const;
    /// Copies src into this image with its top-left at (x, y), clipped.
    void Blit(const RasterImage& src, int x, int y);
    uint8_t* At(int x, int y) {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

class SkeletonRasterizer final {
public:
    /// Draws mesh into target: a mesh point p lands on pixel (origin.x + p.x * pixelsPerUnit,
    /// origin.y - p.y * pixelsPerUnit), so y points up as in the world. texture may be null.
    static void Draw(const SkeletonMesh& mesh, const RasterImage* texture, RasterImage& target, Vec2 origin,
                     float pixelsPerUnit);
};

} // namespace lw
