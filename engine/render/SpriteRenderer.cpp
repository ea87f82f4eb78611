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
    uint32_t first = list.IndexCount();
    list.AddQuad(q);
    list.AddItem(*m, _sprite->texture.get(), &_block.Properties(), _sortingLayer, sortingOrder,
                 {m2w.m[12], m2w.m[13], m2w.m[14]}, first);
}

} // namespace lw
