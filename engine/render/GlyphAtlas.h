#pragma once
// GlyphAtlas: rasterised glyphs packed into 1024x1024 texture pages (white with coverage as alpha, so
// text draws with the sprite shader and batches with itself). Glyphs are added on first use and kept.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace lw {

class Font;
class Texture2D;

struct AtlasGlyph {
    /// Page texture; null for glyphs without pixels (spaces).
    Texture2D* page = nullptr;
    Vec4 uv;
    int width = 0, height = 0;
    int left = 0, top = 0;
};

class GlyphAtlas final {
public:
    static constexpr int PAGE_SIZE = 1024;

    const AtlasGlyph& Get(Font& font, uint32_t glyphIndex, int size);
    /// A white block on the first page: flat-colour UI quads use it so that they batch with text.
    const AtlasGlyph& White();
    size_t PageCount() const { return _pages.size(); }
    size_t GlyphCount() const { return _glyphs.size(); }
    void Clear();

private:
    void NewPage();
    void CheckContext();
    AtlasGlyph _white;
    std::vector<std::shared_ptr<Texture2D>> _pages;
    std::unordered_map<uint64_t, AtlasGlyph> _glyphs;
    int _x = 0, _y = 0, _shelf = 0;
    uint64_t _generation = 0;
};

} // namespace lw
