#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"

namespace lw {

LW_REGISTER_COMPONENT(Text);

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", text);
    r.Field("language", language);
    r.Field("fontSize", fontSize);
    r.Field("alignment", alignment);
    r.Field("fontStyle", fontStyle);
    r.Field("lineSpacing", lineSpacing);
    r.Field("wrap", wrap);
    r.Field("shrinkToFit", shrinkToFit);
    r.Field("minFontSize", minFontSize);
}

static bool Spills(const TextLayoutResult& laid, const TextSettings& s) {
    // Half a pixel of slack: glyph extents are rounded outwards.
    return (s.width > 0 && laid.width > s.width + 0.5f) || (s.height > 0 && laid.height > s.height + 0.5f);
}

// True when a word of a spaced script is wider than the box, so wrapping would cut it in two ("Entdecke/r").
// Scripts written without spaces (Chinese, Japanese) may break between any two characters and are left out.
static bool CutsAWord(std::string_view text, const TextSettings& s, TextLayoutResult& scratch) {
    if (!s.wrap || s.width <= 0) return false;
    TextSettings one = s;
    one.wrap = false;
    one.width = 0;
    one.height = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of(" \n\t", at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, end - at);
        bool unspaced = false;
        for (unsigned char c : word) unspaced |= c >= 0xE3;
        if (!word.empty() && !unspaced) {
            TextLayout::Layout(word, one, scratch);
            if (scratch.width > s.width + 0.5f) return true;
        }
        at = end + 1;
    }
    return false;
}

const TextLayoutResult& Text::Layout(float scale) {
    _scale = scale > 0 ? scale : 1;
    TextSettings s;
    s.fontSize = std::max(1, static_cast<int>(std::lround(fontSize * _scale)));
    s.language = language;
    s.style = fontStyle;
    s.alignment = alignment;
    if (auto* rt = GetObject().GetComponent<RectTransform>()) {
        s.width = rt->Size().x * _scale;
        s.height = rt->Size().y * _scale;
    }
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    // The settings asked for, before any shrinking: the cache key.
    const TextSettings wanted = s;
    if (_laid && wanted == _wantedSettings && text == _laidText && shrinkToFit == _laidShrink) return _layout;
    TextLayout::Layout(text, s, _layout);
    if (shrinkToFit) {
        const float smallest = (minFontSize > 0 ? minFontSize : fontSize * 0.5f) * _scale;
        const int floor = std::max(1, static_cast<int>(std::lround(smallest)));
        TextLayoutResult scratch;
        while ((Spills(_layout, s) || CutsAWord(text, s, scratch)) && s.fontSize > floor) {
            s.fontSize = std::max(floor, std::min(s.fontSize - 1, static_cast<int>(s.fontSize * 0.92f)));
            TextLayout::Layout(text, s, _layout);
        }
        _overflowing = Spills(_layout, s) || CutsAWord(text, s, scratch);
    } else {
        _overflowing = Spills(_layout, s);
    }
    _wantedSettings = wanted;
    _laidSettings = s;
    _laidText = text;
    _laidShrink = shrinkToFit;
    _laid = true;
    return _layout;
}

void Text::Emit(const UIDrawContext& ctx) {
    if (text.empty()) return;
    const TextLayoutResult& laid = Layout(ctx.scale);
    UIRect r = ctx.rect->Rect();
    Color c = DrawColor(ctx.alpha);
    float k = 1.0f / _scale;
    // Layout pixels run down from the rectangle's top-left corner.
    float left = r.x, top = r.y + r.height;
    for (const LaidGlyph& g : laid.glyphs)
        ctx.Quad(left + g.x0 * k, top - g.y1 * k, left + g.x1 * k, top - g.y0 * k, g.uv, c, g.page);
}

} // namespace lw
