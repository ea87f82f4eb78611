/*
 * Wraps a FreeType face and the HarfBuzz font built on it. Open only checks that the file is
 * readable and stores where the face is; Ready loads both objects when a glyph, a metric or the
 * shaping font is first asked for. The size is state of the shared face, so SetSize has to come
 * before the measuring, shaping or rasterising that depends on it.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <fstream>

#include "engine/core/Log.h"

namespace lw {

std::unique_ptr<Font> Font::Open(FT_LibraryRec_* library, const std::string& path, int faceIndex, int id) {
    if (!library || !std::ifstream(path, std::ios::binary).good()) {
        Log::Error("[Font::Open] Cannot open {0} face {1}", path, faceIndex);
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    f->_library = library;
    f->_path = path;
    f->_faceIndex = faceIndex;
    f->_id = id;
    return f;
}

bool Font::Ready() const {
    if (_face) return true;
    // A failed load is not tried again, so its error is logged once.
    if (_tried) return false;
    _tried = true;
    FT_Face face = nullptr;
    if (FT_New_Face(_library, _path.c_str(), _faceIndex, &face) != 0) {
        Log::Error("[Font::Open] Cannot open {0} face {1}", _path, _faceIndex);
        return false;
    }
    _face = face;
    // The size is set first because HarfBuzz takes its scale from the face on creation. Width 0
    // means the same as the height.
    FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(_size));
    _hb = hb_ft_font_create_referenced(face);
    return true;
}

Font::~Font() {
    // The HarfBuzz font holds its own reference to the face, so each of the two calls releases
    // one.
    if (_hb) hb_font_destroy(_hb);
    if (_face) FT_Done_Face(_face);
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return Ready() && FT_Get_Char_Index(_face, codepoint) != 0;
}

hb_font_t* Font::ShapingFont() const {
    // On failure _hb is still null, and the caller gets null.
    Ready();
    return _hb;
}

void Font::SetSize(int size) {
    if (size == _size) return;
    _size = size;
    if (!_face) return; // applied when the face is read
    FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(size));
    // HarfBuzz keeps values derived from the old size until it is told.
    if (_hb) hb_ft_font_changed(_hb);
}

float Font::Ascender() const {
    if (!Ready()) return 0;
    // FreeType metrics are in 1/64 pixel: 1856 is 29 pixels.
    return static_cast<float>(_face->size->metrics.ascender) / 64.0f;
}
float Font::Descender() const {
    if (!Ready()) return 0;
    return static_cast<float>(_face->size->metrics.descender) / 64.0f;
}
float Font::LineHeight() const {
    if (!Ready()) return 0;
    return static_cast<float>(_face->size->metrics.height) / 64.0f;
}

bool Font::Rasterize(uint32_t glyphIndex, GlyphBitmap& out) {
    if (!Ready()) return false;
    if (FT_Load_Glyph(_face, glyphIndex, FT_LOAD_DEFAULT) != 0) return false;
    if (FT_Render_Glyph(_face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = _face->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = _face->glyph->bitmap_left;
    out.top = _face->glyph->bitmap_top;
    // Rows are packed to the width, while FreeType's rows are pitch bytes apart. The copy is
    // needed because the next glyph load reuses the slot.
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
    return true;
}

} // namespace lw
