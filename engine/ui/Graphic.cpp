/*
 * Computes a graphic's final colour and turns rectangles in element space into clipped screen
 * quads in a draw list. Quad maps the corners through the element's transform, trims or drops them
 * against the mask rectangle, then adds four vertices and one list item that refers to them. The
 * draw order counter is shared through a pointer, so each quad that survives clipping takes the
 * next number.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace lw {

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * stateTint;
    c.a *= groupAlpha * alphaMultiplier;
    return c;
}

void UIDrawContext::Quad(float x0, float y0, float x1, float y1, Vec4 uv, Color color, const Texture* texture) const {
    // Returns before touching rect, list or order, so an invisible or empty quad uses up no order
    // number.
    if (color.a <= 0.0f || x1 <= x0 || y1 <= y0) return;
    const Mat4& m = rect->LocalToScreen();
    Vec3 p0 = m.MultiplyPoint({x0, y0, 0}), p2 = m.MultiplyPoint({x1, y1, 0});
    Vec3 p1 = m.MultiplyPoint({x1, y0, 0}), p3 = m.MultiplyPoint({x0, y1, 0});
    Vec4 t = uv;
    // Axis-aligned quads are clipped exactly (texture coordinates follow); rotated ones are kept or dropped
    // whole by their bounds.
    bool axisAligned = std::fabs(p1.y - p0.y) < 1e-3f && std::fabs(p3.x - p0.x) < 1e-3f;
    if (clipped) {
        if (axisAligned) {
            float sx0 = std::min(p0.x, p2.x), sx1 = std::max(p0.x, p2.x);
            float sy0 = std::min(p0.y, p2.y), sy1 = std::max(p0.y, p2.y);
            float cx0 = std::max(sx0, clip.x), cx1 = std::min(sx1, clip.x + clip.width);
            float cy0 = std::max(sy0, clip.y), cy1 = std::min(sy1, clip.y + clip.height);
            if (cx1 <= cx0 || cy1 <= cy0) return;
            // A mirrored transform puts p0 at the larger x or y; the flips keep p0 paired with the
            // first texture corner.
            bool flipX = p2.x < p0.x, flipY = p2.y < p0.y;
            // The texture follows the cut: a quad from x 100 to 300 cut at 150 starts a quarter
            // into its u range.
            auto lerpU = [&](float x) { return t.x + (t.z - t.x) * ((flipX ? sx1 - x : x - sx0) / (sx1 - sx0)); };
            auto lerpV = [&](float y) { return t.y + (t.w - t.y) * ((flipY ? sy1 - y : y - sy0) / (sy1 - sy0)); };
            float u0 = lerpU(flipX ? cx1 : cx0), u1 = lerpU(flipX ? cx0 : cx1);
            float v0 = lerpV(flipY ? cy1 : cy0), v1 = lerpV(flipY ? cy0 : cy1);
            p0 = {flipX ? cx1 : cx0, flipY ? cy1 : cy0, 0};
            p2 = {flipX ? cx0 : cx1, flipY ? cy0 : cy1, 0};
            p1 = {p2.x, p0.y, 0};
            p3 = {p0.x, p2.y, 0};
            t = {u0, v0, u1, v1};
        } else {
            float bx0 = std::min({p0.x, p1.x, p2.x, p3.x}), bx1 = std::max({p0.x, p1.x, p2.x, p3.x});
            float by0 = std::min({p0.y, p1.y, p2.y, p3.y}), by1 = std::max({p0.y, p1.y, p2.y, p3.y});
            if (bx1 < clip.x || by1 < clip.y || bx0 > clip.x + clip.width || by0 > clip.y + clip.height) return;
        }
    }
    uint32_t c = PackColor(color);
    Vertex q[4];
    q[0] = {p0, {t.x, t.y}, c};
    q[1] = {p1, {t.z, t.y}, c};
    q[2] = {p2, {t.z, t.w}, c};
    q[3] = {p3, {t.x, t.w}, c};
    // Taken before AddQuad, so the item starts at this quad's first index.
    uint32_t first = list->IndexCount();
    list->AddQuad(q);
    // Without a flat material a plain quad uses the general one, and is then not marked opaque.
    const Material* drawWith = !texture && flatMaterial ? flatMaterial : material;
    // A flat quad in full colour hides what is under it: drawn without blending (a sky, a backdrop), the
    // rasteriser need not read the pixels behind it.
    const bool opaque = drawWith == flatMaterial && color.a >= 1;
    list->AddItem(*drawWith, texture, nullptr, 0, (*order)++, {0, 0, 0}, first, opaque);
}

} // namespace lw
