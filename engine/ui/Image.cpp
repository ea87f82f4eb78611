#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Texture2D.h"

namespace lw {

LW_REGISTER_COMPONENT(Image);

namespace {
// Canvas units per sprite pixel: sprites made at 100 pixels per unit show one canvas unit per pixel.
float UnitsPerPixel(const Sprite& s) {
    return 100.0f / s.pixelsPerUnit;
}
} // namespace

void Image::SetSprite(const std::string& reference) {
    _spriteName = reference;
    _sprite = reference.empty() ? nullptr : Sprite::Find(reference);
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    if (auto* rt = GetObject().GetComponent<RectTransform>()) {
        rt->sizeDelta = _sprite->pixelSize * UnitsPerPixel(*_sprite);
        rt->anchorMax = rt->anchorMin;
    }
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    std::string name = _spriteName;
    r.Field("sprite", name);
    r.Field("type", type);
    r.Field("preserveAspect", preserveAspect);
    r.Field("fillAmount", fillAmount);
    if (r.IsReading() && name != _spriteName) SetSprite(name);
}

void Image::Emit(const UIDrawContext& ctx) {
    const UIRect r = ctx.rect->Rect();
    Color c = DrawColor(ctx.alpha);
    // Without a sprite the white block of the glyph atlas is used, so small flat panels batch with text. A
    // large one (a sky, a dimmer over the screen) is drawn in flat colour instead: a texture read per pixel is
    // most of what a big quad costs a software rasteriser, more than the draw call batching saves.
    const AtlasGlyph* white = _sprite && _sprite->texture ? nullptr : &FontLibrary::Get().Atlas().White();
    constexpr float LARGE_AREA = 256.0f * 256.0f; // screen pixels
    const bool flat = white && r.width * r.height * ctx.scale * ctx.scale >= LARGE_AREA && ctx.flatMaterial;
    const Texture* tex = flat ? nullptr : white ? static_cast<const Texture*>(white->page) : _sprite->texture.get();
    Vec4 uv = white ? white->uv : _sprite->uv;
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    if (preserveAspect && _sprite && _sprite->pixelSize.y > 0 && r.height > 0) {
        float aspect = _sprite->pixelSize.x / _sprite->pixelSize.y;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            x0 = r.x + (r.width - w) * ctx.rect->pivot.x;
            x1 = x0 + w;
        } else {
            float h = r.width / aspect;
            y0 = r.y + (r.height - h) * ctx.rect->pivot.y;
            y1 = y0 + h;
        }
    }
    if (type == ImageType::Filled) {
        float f = Clamp01(fillAmount);
        x1 = x0 + (x1 - x0) * f;
        uv.z = uv.x + (uv.z - uv.x) * f;
        ctx.Quad(x0, y0, x1, y1, uv, c, tex);
        return;
    }
    if (type != ImageType::Sliced || !_sprite || !_sprite->HasBorder()) {
        ctx.Quad(x0, y0, x1, y1, uv, c, tex);
        return;
    }
    // Nine slices: borders (left, top, right, bottom in sprite pixels) keep their size, shrunk evenly when
    // the rectangle is smaller than both borders together.
    const Sprite& s = *_sprite;
    float k = UnitsPerPixel(s);
    float bl = s.border.x * k, bt = s.border.y * k, br = s.border.z * k, bb = s.border.w * k;
    float sx = (bl + br) > (x1 - x0) && (bl + br) > 0 ? (x1 - x0) / (bl + br) : 1;
    float sy = (bt + bb) > (y1 - y0) && (bt + bb) > 0 ? (y1 - y0) / (bt + bb) : 1;
    float xs[4] = {x0, x0 + bl * sx, x1 - br * sx, x1};
    float ys[4] = {y0, y0 + bb * sy, y1 - bt * sy, y1};
    float du = (uv.z - uv.x) / s.pixelSize.x, dv = (uv.w - uv.y) / s.pixelSize.y;
    float us[4] = {uv.x, uv.x + s.border.x * du, uv.z - s.border.z * du, uv.z};
    float vs[4] = {uv.y, uv.y + s.border.w * dv, uv.w - s.border.y * dv, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            ctx.Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j], us[i + 1], vs[j + 1]}, c, tex);
}

} // namespace lw
