#pragma once
// TextLayout: turns UTF-8 text into positioned glyph quads. Picks a font per character from the
// language's fallback chain, shapes each run with HarfBuzz (ligatures, Thai marks, kerning), wraps lines
// inside a width (at spaces, between CJK characters and Thai clusters, inside over-long words when it must;
// "\n" always breaks), and aligns lines inside a box.
// Coordinates are pixels with the origin at the top-left of the box and y going down. A box of width 0
// (or height 0) aligns around x = 0 (or y = 0) instead: left text starts there, centred text is centred on it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/FontLibrary.h"

namespace lw {

class Texture2D;
class DrawList;
class Material;
class ShaderProperties;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextSettings {
    /// Pixels per em.
    int fontSize = 32;
    std::string language = "en";
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Box size in pixels (0: no box in that direction).
    float width = 0;
    float height = 0;
    bool wrap = true;
    float lineSpacing = 1;
    bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
    Texture2D* page = nullptr;
    Vec4 uv;
    /// Quad corners: top-left (x0, y0) and bottom-right (x1, y1).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TextLayoutResult {
    std::vector<LaidGlyph> glyphs;
    int lineCount = 0;
    /// Widest line and total height, in pixels.
    float width = 0;
    float height = 0;
    /// Characters no font of the chain has (drawn as the first font's missing-glyph box).
    int missingCharacters = 0;
};

class TextLayout final {
public:
    static void Layout(std::string_view text, const TextSettings& settings, TextLayoutResult& out);
    /// Adds laid-out glyphs to a draw list: layout pixels times scale, y flipped up, then toWorld.
    static void Append(DrawList& list, const TextLayoutResult& laid, const Mat4& toWorld, float scale, uint32_t color,
                       const Material& material, const ShaderProperties* block, int sortingLayer, int sortingOrder);
};

} // namespace lw

LW_ENUM_NAMES(lw::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});
LW_ENUM_NAMES(lw::FontStyle, {"Normal", 0}, {"Bold", 1});
