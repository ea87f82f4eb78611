#include "engine/render/SpriteRenderer.h"
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"

namespace lw {

LW_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::SetSprite(std::shared_ptr<Sprite> sprite) {
    _sprite = std::move(sprite);
    _spriteName = _sprite ? _sprite->name : std::string();
}

void SpriteRenderer::SetSprite(const std::string& reference) {
    _spriteName = reference;
    _sprite = reference.empty() ? nullptr : Sprite::Find(reference);
}

void SpriteRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    std::string name = _spriteName;
    r.Field("sprite", name);
    r.Field("color", color);
    r.Field("flipX", flipX);
    r.Field("flipY", flipY);
    if (r.IsReading() && name != _spriteName) SetSprite(name);
}

void SpriteRenderer::Collect(DrawList& list, const Camera&) {
    if (!_sprite || !_sprite->texture || color.a <= 0) return;
    const Material* m = DrawMaterial("Sprites/Default");
    if (!m) return;
    Vec2 size = _sprite->Size();
    float x0 = -_sprite->pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -_sprite->pivot.y * size.y, y1 = y0 + size.y;
    Vec4 uv = _sprite->uv;
    float u0 = flipX ? uv.z : uv.x, u1 = flipX ? uv.x : uv.z;
    float v0 = flipY ? uv.w : uv.y, v1 = flipY ? uv.y : uv.w;
    const Mat4& m2w = GetTransform().LocalToWorld();
    uint32_t c = PackColor(color);
    Vertex q[4];
    q[0] = {m2w.MultiplyPoint({x0, y0, 0}), {u0, v0}, c};
    q[1] = {m2w.MultiplyPoint({x1, y0, 0}), {u1, v0}, c};
    q[2] = {m2w.MultiplyPoint({x1, y1, 0}), {u1, v1}, c};
    q[3] = {m2w.MultiplyPoint({x0, y1, 0}), {u0, v1}, c};
    Vec3 corners[4] = {q[0].position, q[1].position, q[2].position, q[3].position};
    if (!list.Visible(corners, 4)) return;
    const Vec3 center{m2w.m[12], m2w.m[13], m2w.m[14]};
    if (_sprite->HasCells()) {
        CollectCells(list, *m, {x0, y0, x1, y1}, {u0, v0, u1, v1}, c, center);
        return;
    }
    uint32_t first = list.IndexCount();
    list.AddQuad(q);
    list.AddItem(*m, _sprite->texture.get(), &_block.Properties(), _sortingLayer, sortingOrder, center, first);
}

bool SpriteRenderer::DrawsOpaque(const Material& m) const {
    // Opaque texels stay opaque only when nothing on the way fades them, and only the default sprite shader is
    // known to pass the texture's alpha through (another shader may dissolve or recolour it).
    if (color.a < 1 || !m.GetShader() || m.GetShader()->Name() != "Sprites/Default") return false;
    auto alphaOf = [](const ShaderProperties::Value* v) {
        const Vec4* c = v ? std::get_if<Vec4>(v) : nullptr;
        return c ? c->w : 1.0f;
    };
    return alphaOf(m.Properties().Find("_Color")) >= 1 && alphaOf(_block.Properties().Find("_Color")) >= 1;
}

void SpriteRenderer::CollectCells(DrawList& list, const Material& m, Vec4 pos, Vec4 uv, uint32_t color,
                                  Vec3 center) {
    // The sprite's quad cut along its cell grid; every cell shares its corners with its neighbours, so the
    // pieces meet without cracks. Clear cells are left out; opaque ones go into an item of their own that
    // draws without blending, right after the rest of the sprite.
    const Sprite& s = *_sprite;
    const int cols = s.cellColumns, rows = s.cellRows;
    const Mat4& m2w = GetTransform().LocalToWorld();
    const uint32_t base = list.BaseVertex();
    Vertex* v = list.AddVertices(static_cast<size_t>((cols + 1) * (rows + 1)));
    for (int r = 0; r <= rows; ++r) {
        const float fy = static_cast<float>(r) / static_cast<float>(rows);
        for (int k = 0; k <= cols; ++k) {
            const float fx = static_cast<float>(k) / static_cast<float>(cols);
            *v++ = {m2w.MultiplyPoint({Lerp(pos.x, pos.z, fx), Lerp(pos.y, pos.w, fy), 0}),
                    {Lerp(uv.x, uv.z, fx), Lerp(uv.y, uv.w, fy)}, color};
        }
    }
    auto kindAt = [&](int k, int r) {
        // A mirrored sprite reads its grid mirrored, as its texture coordinates run.
        const int col = flipX ? cols - 1 - k : k, row = flipY ? rows - 1 - r : r;
        return s.cells[static_cast<size_t>(row * cols + col)];
    };
    auto emit = [&](char kind) {
        const uint32_t first = list.IndexCount();
        for (int r = 0; r < rows; ++r)
            for (int k = 0; k < cols; ++k) {
                if (kindAt(k, r) != kind) continue;
                const uint32_t a = base + static_cast<uint32_t>(r * (cols + 1) + k), b = a + 1;
                const uint32_t d = a + static_cast<uint32_t>(cols + 1), e = d + 1;
                uint32_t* i = list.AddIndices(6);
                i[0] = a, i[1] = b, i[2] = e, i[3] = a, i[4] = e, i[5] = d;
            }
        return first;
    };
    const bool opaque = DrawsOpaque(m);
    const uint32_t blended = emit('b');
    if (!opaque) emit('o');
    list.AddItem(m, s.texture.get(), &_block.Properties(), _sortingLayer, sortingOrder, center, blended);
    if (opaque) {
        const uint32_t solid = emit('o');
        list.AddItem(m, s.texture.get(), &_block.Properties(), _sortingLayer, sortingOrder, center, solid, true);
    }
}

} // namespace lw
