/*
 * Keeps the last layout in pixels and scales it to world units when drawing. The fields are public
 * and can change without notice, so Layout compares them with the values it last used. Colour and
 * transform are applied in Collect, so changing them needs no new layout.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace lw {

LW_REGISTER_COMPONENT(TextMesh);

void TextMesh::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("text", text);
    r.Field("language", language);
    r.Field("fontSize", fontSize);
    r.Field("characterSize", characterSize);
    r.Field("width", width);
    r.Field("lineSpacing", lineSpacing);
    r.Field("anchor", anchor);
    r.Field("fontStyle", style);
    r.Field("color", color);
}

const TextLayoutResult& TextMesh::Layout() {
    TextSettings s;
    s.fontSize = std::max(1, fontSize);
    s.language = language;
    s.style = style;
    s.alignment = anchor;
    // A fontSize of 64 and characterSize of 2 give 32 pixels per unit, so a width of 5 wraps at
    // 160. The lower limit prevents division by zero.
    float pxPerUnit = static_cast<float>(s.fontSize) / std::max(1e-4f, characterSize);
    s.width = width > 0 ? width * pxPerUnit : 0;
    s.wrap = width > 0;
    s.lineSpacing = lineSpacing;
    if (!_laid || s != _laidSettings || text != _laidText) {
        TextLayout::Layout(text, s, _layout);
        _laidText = text;
        _laidSettings = s;
        _laid = true;
    }
    return _layout;
}

void TextMesh::Collect(DrawList& list, const Camera&) {
    if (text.empty() || color.a <= 0) return;
    const Material* m = DrawMaterial("Sprites/Default");
    if (!m) return;
    const TextLayoutResult& laid = Layout();
    // Limits fontSize as Layout does, so both use the same em size.
    float scale = characterSize / static_cast<float>(std::max(1, fontSize));
    TextLayout::Append(list, laid, GetTransform().LocalToWorld(), scale, PackColor(color), *m, &_block.Properties(),
                       _sortingLayer, sortingOrder);
}

} // namespace lw
