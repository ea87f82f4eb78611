/*
 * Copies the posed skeleton mesh into the canvas draw list as one item. Emit scales positions by
 * pixelsPerUnit, moves them to screen space through the element's rectangle, tints the vertex
 * colours and rebases the indices onto the shared vertex buffer.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"

namespace lw {

LW_REGISTER_COMPONENT(SkeletonGraphic);

void SkeletonGraphic::Reflect(Reflector& r) {
    SkeletonBehaviour::Reflect(r);
    r.Field("pixelsPerUnit", pixelsPerUnit);
}

void SkeletonGraphic::Emit(const UIDrawContext& ctx) {
    const SkeletonMesh& m = Mesh();
    if (m.indices.empty() || !ctx.list || !ctx.material || !ctx.rect) return;
    Color tint = DrawColor(ctx.alpha);
    // A fully transparent tint would show nothing, so no vertices are added.
    if (tint.a <= 0) return;
    const Mat4& toScreen = ctx.rect->LocalToScreen();
    auto screen = [&](Vec2 p) { return toScreen.MultiplyPoint({p.x * pixelsPerUnit, p.y * pixelsPerUnit, 0}); };
    if (ctx.clipped) {
        // A skeleton wholly outside the masks above is dropped; one that crosses their edge is drawn whole.
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (Vec2 q : m.positions) {
            Vec3 p = screen(q);
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        if (maxX < ctx.clip.x || maxY < ctx.clip.y || minX > ctx.clip.x + ctx.clip.width ||
            minY > ctx.clip.y + ctx.clip.height)
            return;
    }
    // Read before AddVertices, because mesh indices count from 0 and must be shifted by the
    // vertices already in the list: with 40 present, index 2 becomes 42.
    uint32_t base = ctx.list->BaseVertex();
    Vertex* v = ctx.list->AddVertices(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i)
        v[i] = {screen(m.positions[i]), m.uvs[i], PackColor(m.colors[i] * tint)};
    // Also taken before adding, as it marks where this item's indices begin.
    uint32_t first = ctx.list->IndexCount();
    uint32_t* idx = ctx.list->AddIndices(m.indices.size());
    for (size_t i = 0; i < m.indices.size(); ++i)
        idx[i] = base + m.indices[i];
    auto texture = AtlasTexture();
    // Without an atlas the white texture leaves the vertex colours unchanged.
    const Texture* tex = texture ? static_cast<const Texture*>(texture.get()) : Texture2D::White().get();
    ctx.list->AddItem(*ctx.material, tex, nullptr, 0, (*ctx.order)++, {0, 0, 0}, first);
}

} // namespace lw
