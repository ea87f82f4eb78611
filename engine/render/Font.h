#pragma once
// Font: one face of a font file (FreeType) with its HarfBuzz shaping font. Sizes are pixels per em;
// shaping results and metrics are in pixels. The face is read on first use: a fallback font that no text
// needs (the CJK faces behind a Latin text) costs no memory.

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
    /// The face at index of a font file; null (and a logged error) when the file cannot be read. A face the
    /// file turns out not to hold is logged on first use and then has no glyphs.
    static std::unique_ptr<Font> Open(FT_LibraryRec_* library, const std::string& path, int faceIndex, int id);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int Id() const { return _id; }
    const std::string& Path() const { return _path; }
    /// Whether the face has been read (it is on first use).
    bool IsRead() const { return _face != nullptr; }
    bool HasGlyph(uint32_t codepoint) const;
    /// Prepares the face for shaping and rasterising at size pixels per em.
    void SetSize(int size);
    hb_font_t* ShapingFont() const;
    /// Ascender and descender (negative) and line height of the current size, in pixels.
    float Ascender() const;
    float Descender() const;
    float LineHeight() const;
    /// Rasterises a glyph at the current size.
    bool Rasterize(uint32_t glyphIndex, GlyphBitmap& out);

private:
    Font() = default;
    /// Reads the face the first time it is needed; false when it cannot be read.
    bool Ready() const;

    FT_LibraryRec_* _library = nullptr;
    mutable FT_FaceRec_* _face = nullptr;
    mutable hb_font_t* _hb = nullptr;
    mutable bool _tried = false;
    std::string _path;
    int _faceIndex = 0;
    int _id = 0;
    int _size = 32;
};

} // namespace lw
