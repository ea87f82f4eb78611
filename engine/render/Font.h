#pragma once
// Font: one face of a font file (FreeType) with its HarfBuzz shaping font. Sizes are pixels per em;
// shaping results and metrics are in pixels.

#include <cstdint>
#include <memory>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace lw {

class Bitmap;

struct GlyphBitmap {
    int width = 0, height = 0;
    /// Offset of the bitmap's top-left from the pen position, y up.
    int left = 0, top = 0;
    /// Coverage 0-255, rows top to bottom.
    std::basic_string<uint8_t> coverage;
};

class Font final {
public:
    /// The face at index of a font file; null (and a logged error) when it cannot be opened.
    static std::unique_ptr<Font> Open(FT_LibraryRec_* library, const std::string& path, int faceIndex, int id);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int Id() const { return _id; }
    const std::string& Path() const { return _path; }
    bool HasGlyph(uint32_t codepoint) const;
    /// Prepares the face for shaping and rasterising at size pixels per em.
    void SetSize(int size);
    hb_font_t* ShapingFont() const { return _hb; }
    /// Ascender and descender (negative) and line height of the current size, in pixels.
    float Ascender() const;
    float Descender() const;
    float LineHeight() const;
    /// Rasterises a glyph at the current size.
    bool Rasterize(uint32_t glyphIndex, GlyphBitmap& out);

private:
    Font() = default;
    FT_FaceRec_* _face = nullptr;
    hb_font_t* _hb = nullptr;
    std::string _path;
    int _id = 0;
    int _size = 0;
};

} // namespace lw
