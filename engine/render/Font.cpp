#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/Log.h"

namespace lw {

std::unique_ptr<Font> Font::Open(FT_LibraryRec_* library, const std::string& path, int faceIndex, int id) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), faceIndex, &face) != 0) {
        Log::Error("[Font::Open] Cannot open {0} face {1}", path, faceIndex);
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->_face = face;
    f->_path = path;
    f->_id = id;
    f->SetSize(32);
    f->_hb = hb_ft_font_create_referenced(face);
    return f;
}

Font::~Font() {
    if (_hb) hb_font_destroy(_hb);
    if (_face) FT_Done_Face(_face);
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return FT_Get_Char_Index(_face, codepoint) != 0;
}

void Font::SetSize(int size) {
    if (size == _size) return;
    _size = size;
    FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(size));
    if (_hb) hb_ft_font_changed(_hb);
}

float Font::Ascender() const {
    return static_cast<float>(_face->size->metrics.ascender) / 64.0f;
}
float Font::Descender() const {
    return static_cast<float>(_face->size->metrics.descender) / 64.0f;
}
float Font::LineHeight() const {
    return static_cast<float>(_face->size->metrics.height) / 64.0f;
}

bool Font::Rasterize(uint32_t glyphIndex, GlyphBitmap& out) {
    if (FT_Load_Glyph(_face, glyphIndex, FT_LOAD_DEFAULT) != 0) return false;
    if (FT_Render_Glyph(_face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = _face->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = _face->glyph->bitmap_left;
    out.top = _face->glyph->bitmap_top;
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
    return true;
}

} // namespace lw
