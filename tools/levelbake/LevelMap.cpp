/*
 * Paints a side view of a level layout into a bitmap and saves it as a PNG. The window in world
 * units is settled first, then its size in pixels, and two lambdas convert between both spaces for
 * all later steps. Painting runs from back to front, from the open way through shapes and trail to
 * the markers, so the order decides what stays visible where things overlap.
 */
#include "tools/levelbake/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Bitmap.h"

namespace lw {

bool DrawLevelMap(const LevelLayout& L, const std::string& path, float ppu, float x0, float x1) {
    if (x1 <= x0) {
        x0 = std::numeric_limits<float>::max();
        x1 = -x0;
        for (Vec2 p : L.route) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        x0 -= 8;
        x1 += 4;
    }
    float y0 = std::numeric_limits<float>::max(), y1 = -y0;
    // Height follows only the route near the window, so a map of one short piece is not stretched
    // by climbs elsewhere.
    for (Vec2 p : L.route)
        if (p.x >= x0 - 10 && p.x <= x1 + 10) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    y0 -= 9;
    y1 += 9;
    const int w = static_cast<int>((x1 - x0) * ppu), h = static_cast<int>((y1 - y0) * ppu);
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h > 40'000'000) return false;
    Bitmap img(w, h, Color::FromHex("#04090b"));
    // World y points up and pixel rows run down, hence y1 minus the row. The half pixel samples
    // centres: with x0 = 0 and ppu = 8, column 10 is x = 1.3125.
    auto toWorld = [&](int px, int py) { return Vec2{x0 + (px + 0.5f) / ppu, y1 - (py + 0.5f) / ppu}; };
    auto toPixel = [&](Vec2 p) { return std::pair<int, int>{int((p.x - x0) * ppu), int((y1 - p.y) * ppu)}; };
    const Color open = Color::FromHex("#1d3b45");
    for (int px = 0; px < w; ++px) {
        Vec2 top = toWorld(px, 0);
        auto f = L.FloorAt(top.x), c = L.CeilingAt(top.x);
        if (!f) continue;
        for (int py = 0; py < h; ++py) {
            Vec2 p = toWorld(px, py);
            if (p.y < *f || (c && p.y > *c)) continue;
            img.SetPixel(px, py, open);
        }
    }
    // Closed shapes over the open way.
    for (const auto& s : L.shapes) {
        if (s.size() < 3) continue;
        float sx0 = s[0].x, sx1 = s[0].x, sy0 = s[0].y, sy1 = s[0].y;
        for (Vec2 v : s) sx0 = std::min(sx0, v.x), sx1 = std::max(sx1, v.x), sy0 = std::min(sy0, v.y), sy1 = std::max(sy1, v.y);
        auto [ax, ay] = toPixel({sx0, sy1});
        auto [bx, by] = toPixel({sx1, sy0});
        for (int px = std::max(0, ax); px <= std::min(w - 1, bx); ++px)
            for (int py = std::max(0, ay); py <= std::min(h - 1, by); ++py) {
                Vec2 p = toWorld(px, py);
                bool in = false;
                // Even-odd test: each edge crossed to the right of p flips the result. The strict
                // comparison pair skips horizontal edges, so the division never meets a zero
                // height.
                for (size_t i = 0, j = s.size() - 1; i < s.size(); j = i++)
                    if ((s[i].y > p.y) != (s[j].y > p.y) && p.x < (s[j].x - s[i].x) * (p.y - s[i].y) / (s[j].y - s[i].y) + s[i].x)
                        in = !in;
                if (in) img.SetPixel(px, py, Color::FromHex("#0b1418"));
            }
    }
    auto dot = [&](Vec2 p, float r, Color c) {
        auto [cx, cy] = toPixel(p);
        // At least one pixel, so the trail's 0.06 at 8 pixels per unit (0.48, cut to 0) still
        // shows as a five-pixel cross.
        int rp = std::max(1, int(r * ppu));
        for (int dx = -rp; dx <= rp; ++dx)
            for (int dy = -rp; dy <= rp; ++dy)
                if (dx * dx + dy * dy <= rp * rp && cx + dx >= 0 && cy + dy >= 0 && cx + dx < w && cy + dy < h)
                    img.SetPixel(cx + dx, cy + dy, c);
    };
    // The easy line as a dotted trail.
    for (size_t i = 1; i < L.route.size(); ++i) {
        Vec2 a = L.route[i - 1], b = L.route[i];
        // About two dots per unit; k stops short of b, which the next segment draws as its own
        // start.
        int n = std::max(1, int(Vec2::Distance(a, b) * 2));
        for (int k = 0; k < n; ++k) dot(a + (b - a) * (float(k) / float(n)), 0.06f, Color::FromHex("#5f8f99"));
    }
    for (const LevelPlacement& p : L.placements) dot(p.at, 0.45f, Color::FromHex("#d0506a"));
    for (Vec2 f : L.flowers) dot(f, 0.5f, Color::FromHex("#f08cc8"));
    for (Vec2 p : L.wisps) dot(p, 0.25f, Color::FromHex("#9fe8ff"));
    for (Vec2 p : L.specials) dot(p, 0.4f, Color::FromHex("#ffd75e"));
    dot(L.start, 0.5f, Color::FromHex("#ffffff"));
    dot(L.end, 0.5f, Color::FromHex("#7cf08a"));
    return img.SavePng(path);
}

} // namespace lw
