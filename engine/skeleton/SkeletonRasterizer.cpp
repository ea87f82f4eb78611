/*
 * Draws a SkeletonMesh into a plain RGBA image on the CPU, and loads, saves and copies such
 * images. Draw converts each triangle to pixel coordinates, tests the pixel centres in its
 * bounding box, interpolates colour and uv there, samples the texture and blends the result over
 * the target. Triangles are painted in index order, so later ones cover earlier ones.
 */
#include "engine/skeleton/SkeletonRasterizer.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"

namespace lw {

// Negative sizes count as 0 when the buffer is allocated. Adding 0.5 before the cast rounds to the
// nearest byte: 0.5 * 255 + 0.5 is stored as 128.
RasterImage::RasterImage(int w, int h, Color fill) : width(w), height(h) {
    pixels.resize(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4);
    uint8_t c[4] = {
        static_cast<uint8_t>(Clamp01(fill.r) * 255 + 0.5f), static_cast<uint8_t>(Clamp01(fill.g) * 255 + 0.5f),
        static_cast<uint8_t>(Clamp01(fill.b) * 255 + 0.5f), static_cast<uint8_t>(Clamp01(fill.a) * 255 + 0.5f)};
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::copy(c, c + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

RasterImage RasterImage::LoadPng(const std::string& path) {
    // One PNG reader for the whole engine, with its size limit.
    Bitmap bitmap = Bitmap::LoadPng(path);
    RasterImage out;
    if (bitmap.Empty()) return out;
    out.width = bitmap.Width();
    out.height = bitmap.Height();
    // Takes over the bitmap's buffer instead of copying it, so the size is read first.
    out.pixels = std::move(bitmap.Pixels());
    return out;
}

bool RasterImage::SavePng(const std::string& path) const {
    if (Empty()) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 asks for plain 8-bit output, and a row stride of 0 tells libpng that the rows
    // are tightly packed.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
        Log::Error("[RasterImage::SavePng] Cannot write {0}: {1}", path, std::string(image.message));
        return false;
    }
    return true;
}

// Overwrites all four channels without blending, so transparent source pixels also replace what
// was there. Parts that fall outside the target are skipped, which makes negative offsets valid.
void RasterImage::Blit(const RasterImage& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int ty = y + sy;
        if (ty < 0 || ty >= height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            int tx = x + sx;
            if (tx < 0 || tx >= width) continue;
            std::copy(src.At(sx, sy), src.At(sx, sy) + 4, At(tx, ty));
        }
    }
}

namespace {

struct Texel {
    float r, g, b, a;
};

Texel Sample(const RasterImage& tex, Vec2 uv) {
    // Bilinear, clamped to the page's edge.
    // Texture coordinates have v up; image rows run down.
    float fx = uv.x * static_cast<float>(tex.width) - 0.5f, fy = (1 - uv.y) * static_cast<float>(tex.height) - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto px = [&](int x, int y) {
        x = std::clamp(x, 0, tex.width - 1);
        y = std::clamp(y, 0, tex.height - 1);
        const uint8_t* p = tex.At(x, y);
        // Weight colours by alpha so transparent texels do not bleed their colour into the edge.
        float a = p[3] / 255.0f;
        return Texel{p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
    };
    Texel a = px(x0, y0), b = px(x0 + 1, y0), c = px(x0, y0 + 1), d = px(x0 + 1, y0 + 1);
    auto mix = [&](float va, float vb, float vc, float vd) {
        return (va * (1 - tx) + vb * tx) * (1 - ty) + (vc * (1 - tx) + vd * tx) * ty;
    };
    Texel t{mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
    // Undoes the alpha weighting, as Blend expects plain colours; the threshold avoids dividing by
    // almost zero.
    if (t.a > 1e-6f) {
        t.r /= t.a;
        t.g /= t.a;
        t.b /= t.a;
    }
    return t;
}

// Standard "over" blending on colours not multiplied by alpha. Half-transparent red over an opaque
// pixel gives an equal mix, while over an empty pixel it stays pure red with alpha 0.5.
void Blend(uint8_t* dst, Texel s) {
    float a = Clamp01(s.a);
    if (a <= 0) return;
    float da = dst[3] / 255.0f;
    float outA = a + da * (1 - a);
    auto ch = [&](int i, float sc) {
        float dc = dst[i] / 255.0f;
        float v = outA > 0 ? (sc * a + dc * da * (1 - a)) / outA : 0;
        dst[i] = static_cast<uint8_t>(Clamp01(v) * 255 + 0.5f);
    };
    ch(0, s.r);
    ch(1, s.g);
    ch(2, s.b);
    dst[3] = static_cast<uint8_t>(Clamp01(outA) * 255 + 0.5f);
}

} // namespace

void SkeletonRasterizer::Draw(const SkeletonMesh& mesh, const RasterImage* texture, RasterImage& target, Vec2 origin,
                              float pixelsPerUnit) {
    if (target.Empty()) return;
    bool textured = texture && !texture->Empty();
    // Skeleton space has y up and image rows run down, hence the minus. With origin (50, 80) and
    // 10 pixels per unit, point (1, 2) lands on (60, 60).
    auto toPixel = [&](Vec2 p) { return Vec2{origin.x + p.x * pixelsPerUnit, origin.y - p.y * pixelsPerUnit}; };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        Vec2 p0 = toPixel(mesh.positions[i0]), p1 = toPixel(mesh.positions[i1]), p2 = toPixel(mesh.positions[i2]);
        // Twice the signed area; its sign depends on the winding. Near-zero triangles are skipped
        // because the weights below divide by it.
        float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
        if (std::fabs(area) < 1e-8f) continue;
        // Limiting the box to the image keeps At within the buffer.
        int minX = std::max(0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
        int maxX = std::min(target.width - 1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
        int minY = std::max(0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
        int maxY = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) {
                // Pixel centres inside the triangle (either winding: flipped skeletons wind the other way).
                Vec2 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Dividing by the signed area makes the weights of inside points positive for both
                // windings. For corners (0, 0), (4, 0), (0, 4) the area is 16, and centre (0.5,
                // 0.5) gets 0.75, 0.125 and 0.125.
                float w0 = ((p1.x - c.x) * (p2.y - c.y) - (p2.x - c.x) * (p1.y - c.y)) / area;
                float w1 = ((p2.x - c.x) * (p0.y - c.y) - (p0.x - c.x) * (p2.y - c.y)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const Color& c0 = mesh.colors[i0];
                const Color& c1 = mesh.colors[i1];
                const Color& c2 = mesh.colors[i2];
                Color col = c0 * w0 + c1 * w1 + c2 * w2;
                Texel s{col.r, col.g, col.b, col.a};
                if (textured) {
                    Vec2 uv = mesh.uvs[i0] * w0 + mesh.uvs[i1] * w1 + mesh.uvs[i2] * w2;
                    Texel tx = Sample(*texture, uv);
                    // The texel is multiplied by the vertex colour, alpha included, so a slot can
                    // tint or fade its art.
                    s = {tx.r * col.r, tx.g * col.g, tx.b * col.b, tx.a * col.a};
                }
                Blend(target.At(x, y), s);
            }
    }
}

} // namespace lw
