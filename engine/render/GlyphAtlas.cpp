/*
 * Packs glyph bitmaps into texture pages row by row and remembers where each one went. Get looks a
 * glyph up by font, size and index; on a miss it rasterises it, places it at the cursor (_x, _y)
 * and advances the cursor. Only the last page is filled, and _shelf holds the height of its
 * current row. Both lookups check the GL generation first, so a new context empties the atlas
 * before anything stale is returned.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"
#include "engine/render/GL.h"
#include "engine/render/Texture2D.h"

namespace lw {

namespace {
constexpr int PAD = 2;
}

// Destroys the pages, so page pointers and glyph references handed out earlier must not be used
// afterwards.
void GlyphAtlas::Clear() {
    _pages.clear();
    _glyphs.clear();
    _white = {};
    _x = _y = _shelf = 0;
}

void GlyphAtlas::CheckContext() {
    // Pages made in an earlier GL context are gone with it.
    if (_generation != gl::Generation()) {
        Clear();
        _generation = gl::Generation();
    }
}

void GlyphAtlas::NewPage() {
    auto page = Texture2D::Create(PAGE_SIZE, PAGE_SIZE);
    page->SetName("glyphs");
    _pages.push_back(page);
    _x = PAD;
    _y = PAD;
    _shelf = 0;
    // Only the first page carries the white block, at (2, 2); glyphs there start at x = 12 in a
    // row already 10 high.
    if (_pages.size() == 1) {
        // An 8x8 white block; its centre texels are sampled, so filtering never reaches the edge.
        constexpr int N = 8;
        page->UpdateRegion(_x, _y, Bitmap(N, N, Color::White()), true);
        float s = 1.0f / PAGE_SIZE;
        _white.page = page.get();
        // Bitmap rows count downwards while v counts upwards, hence 1 - y. With the block at 2, u
        // runs from 5/1024 to 7/1024, the middle two of its eight texels.
        _white.uv = {(_x + 3) * s, 1 - (_y + 5) * s, (_x + 5) * s, 1 - (_y + 3) * s};
        _white.width = _white.height = N;
        _x += N + PAD;
        _shelf = N + PAD;
    }
}

const AtlasGlyph& GlyphAtlas::White() {
    CheckContext();
    if (_pages.empty()) NewPage();
    return _white;
}

const AtlasGlyph& GlyphAtlas::Get(Font& font, uint32_t glyphIndex, int size) {
    CheckContext();
    // Font id from bit 48 up, size in bits 32 to 47, glyph index in the low 32, so the same glyph
    // at two sizes gets two entries.
    uint64_t key = (static_cast<uint64_t>(font.Id()) << 48) | (static_cast<uint64_t>(size & 0xffff) << 32) | glyphIndex;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    AtlasGlyph g;
    GlyphBitmap bm;
    // Rasterize takes no size, so the font has to be set to it first.
    font.SetSize(size);
    if (font.Rasterize(glyphIndex, bm) && bm.width > 0 && bm.height > 0 && bm.width + 2 * PAD <= PAGE_SIZE &&
        bm.height + 2 * PAD <= PAGE_SIZE) {
        if (_pages.empty()) NewPage();
        // When the row is full, move down by its tallest glyph: at x = 1000 a glyph 30 wide needs
        // 1032 > 1024, so it starts the next row at x = 2.
        if (_x + bm.width + PAD > PAGE_SIZE) {
            _x = PAD;
            _y += _shelf;
            _shelf = 0;
        }
        if (_y + bm.height + PAD > PAGE_SIZE) NewPage();
        Bitmap img(bm.width, bm.height);
        for (int y = 0; y < bm.height; ++y)
            for (int x = 0; x < bm.width; ++x) {
                uint8_t c = bm.coverage[static_cast<size_t>(y) * bm.width + x];
                uint8_t* p = img.At(x, y);
                p[0] = p[1] = p[2] = p[3] = c; // premultiplied white
            }
        Texture2D* page = _pages.back().get();
        page->UpdateRegion(_x, _y, img, true);
        float s = 1.0f / PAGE_SIZE;
        g.page = page;
        g.uv = {_x * s, 1 - (_y + bm.height) * s, (_x + bm.width) * s, 1 - _y * s};
        g.width = bm.width;
        g.height = bm.height;
        g.left = bm.left;
        g.top = bm.top;
        _x += bm.width + PAD;
        _shelf = std::max(_shelf, bm.height + PAD);
    }
    // Glyphs that are empty, too large for a page or failed to rasterise are stored too, with a
    // null page, so they are not tried again. References into an unordered_map survive later
    // insertions, but not Clear.
    return _glyphs.emplace(key, g).first->second;
}

} // namespace lw
