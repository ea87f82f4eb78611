/*
 * Layout works paragraph by paragraph: it decodes the bytes, gives each character a font, shapes
 * every stretch of one font, then cuts the glyphs into lines. Lines are index ranges into one
 * glyph vector shared by all paragraphs. Placing waits for a second pass, because vertical
 * alignment needs the total height and the ascent of every font used. Append then turns the
 * finished result into draw list quads. A font's pixel size is set before it shapes or is
 * measured.
 */
#include "engine/render/TextLayout.h"

#include <hb.h>

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace lw {

namespace {

struct Codepoint {
    // Offsets and lengths are in bytes of the whole text, so they can be matched with HarfBuzz
    // clusters.
    uint32_t cp;
    uint32_t offset;
    uint32_t length;
};

// Decodes UTF-8; a malformed byte becomes U+FFFD and decoding goes on with the next byte.
void Decode(std::string_view s, uint32_t from, uint32_t to, std::vector<Codepoint>& out) {
    uint32_t i = from;
    while (i < to) {
        auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD, len = 1;
        // Tests the range before reading, so a sequence cut off at the end of the paragraph counts
        // as malformed.
        auto cont = [&](uint32_t k) { return i + k < to && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0 && cont(1)) {
            cp = ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3F);
            // Rejects overlong forms: C0 80 would give 0, which is below 0x80, so each of the two
            // bytes becomes its own U+FFFD.
            len = cp >= 0x80 ? 2 : 1;
            if (len == 1) cp = 0xFFFD;
        } else if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
            cp = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3F);
            // Surrogates are refused along with overlong forms, as neither is valid UTF-8.
            len = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) ? 3 : 1;
            if (len == 1) cp = 0xFFFD;
        } else if ((b & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
            cp = ((b & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3F);
            len = cp >= 0x10000 && cp <= 0x10FFFF ? 4 : 1;
            if (len == 1) cp = 0xFFFD;
        }
        out.push_back({cp, i, len});
        i += len;
    }
}

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0;
}

// Scripts written without spaces: a line may break between any two of their characters.
bool IsBreakAnywhere(uint32_t c) {
    return (c >= 0x0E00 && c <= 0x0E7F) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing punctuation and small kana stay with the character before them.
bool NoBreakBefore(uint32_t c) {
    static const uint32_t LIST[] = {')',    ']',    '}',    '.',    ',',    '!',    '?',    ';',    ':',
                                    '%',    0x3002, 0xFF0C, 0x3001, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0xFF09,
                                    0x300D, 0x300F, 0x3011, 0x2026, 0x30FC, 0x3005, 0x3083, 0x3085, 0x3087,
                                    0x3063, 0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x2019, 0x201D, 0x00BB};
    return std::find(std::begin(LIST), std::end(LIST), c) != std::end(LIST);
}

// The joiner U+200D and the variation selectors count as marks too, so that they stay in the font
// run of the character they modify.
bool IsMark(uint32_t c) {
    hb_unicode_funcs_t* u = hb_unicode_funcs_get_default();
    auto cat = hb_unicode_general_category(u, c);
    return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// Characters with nothing to show; a font chain without them is not reported as missing
// characters.
bool IsInvisible(uint32_t c) {
    return c < 0x20 || c == 0x200B || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

struct Glyph {
    Font* font;
    uint32_t id;
    // Byte offset in the text of the characters this glyph came from. Glyphs sharing it belong
    // together when lines are cut.
    uint32_t cluster;
    float x; // pen position from the paragraph start
    float advance, dx, dy;
    bool space;
    bool breakBefore;
};

// Glyphs from begin up to but not including end; width leaves out trailing spaces.
struct Line {
    size_t begin, end;
    float width;
};

} // namespace

void TextLayout::Layout(std::string_view text, const TextSettings& st, TextLayoutResult& out) {
    out.glyphs.clear();
    out.lineCount = 0;
    out.width = out.height = 0;
    out.missingCharacters = 0;
    FontLibrary& lib = FontLibrary::Get();
    const std::vector<Font*>& chain = lib.Chain(st.language, st.style);
    if (chain.empty() || text.empty()) return;
    const int px = std::max(1, st.fontSize);
    const bool wrap = st.wrap && st.width > 0;

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    std::vector<Codepoint> cps;
    std::vector<Font*> fonts;
    std::vector<Font*> used;
    hb_buffer_t* buf = hb_buffer_create();
    hb_language_t lang = hb_language_from_string(st.language.c_str(), -1);
    const auto len = static_cast<uint32_t>(text.size());

    uint32_t pStart = 0;
    // The test includes len so that text ending in a newline gets a last empty line: "a\n" has
    // paragraphs at 0 and 2.
    while (pStart <= len) {
        uint32_t pEnd = pStart;
        while (pEnd < len && text[pEnd] != '\n')
            ++pEnd;
        uint32_t contentEnd = pEnd > pStart && text[pEnd - 1] == '\r' ? pEnd - 1 : pEnd;

        cps.clear();
        Decode(text, pStart, contentEnd, cps);
        fonts.assign(cps.size(), nullptr);
        for (size_t i = 0; i < cps.size(); ++i) {
            uint32_t c = cps[i].cp;
            // Marks and spaces keep the previous character's font where it has them. A change of
            // font would split the run, and a mark can only be placed on its base when both are
            // shaped together.
            if (i > 0 && (IsMark(c) || IsSpace(c)) && fonts[i - 1]->HasGlyph(c)) {
                fonts[i] = fonts[i - 1];
                continue;
            }
            for (Font* f : chain)
                if (f->HasGlyph(c)) {
                    fonts[i] = f;
                    break;
                }
            if (!fonts[i]) {
                // With no font to draw it, the character joins the preceding run, or takes the
                // first font at the start of a paragraph.
                fonts[i] = i > 0 ? fonts[i - 1] : chain.front();
                if (!IsInvisible(c)) ++out.missingCharacters;
            }
        }

        size_t paraFirst = glyphs.size();
        float pen = 0;
        for (size_t r = 0; r < cps.size();) {
            size_t e = r;
            while (e < cps.size() && fonts[e] == fonts[r])
                ++e;
            Font* f = fonts[r];
            if (std::find(used.begin(), used.end(), f) == used.end()) used.push_back(f);
            f->SetSize(px);
            hb_buffer_clear_contents(buf);
            uint32_t runStart = cps[r].offset, runEnd = cps[e - 1].offset + cps[e - 1].length;
            // HarfBuzz gets the whole text plus the run's range, so it sees the neighbouring
            // characters as context and reports clusters as offsets into the whole text.
            hb_buffer_add_utf8(buf, text.data(), static_cast<int>(len), runStart, static_cast<int>(runEnd - runStart));
            hb_buffer_set_language(buf, lang);
            hb_buffer_guess_segment_properties(buf);
            // Set after the guess, which may choose another direction: the pen and the line
            // cutting below work from left to right.
            hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
            hb_shape(f->ShapingFont(), buf, nullptr, 0);
            unsigned n = 0;
            hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
            hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
            for (unsigned g = 0; g < n; ++g) {
                Glyph gl{};
                gl.font = f;
                gl.id = info[g].codepoint;
                gl.cluster = info[g].cluster;
                gl.x = pen;
                // Positions arrive in 1/64 pixel: an x_advance of 832 is 13 pixels.
                gl.advance = static_cast<float>(pos[g].x_advance) / 64.0f;
                gl.dx = static_cast<float>(pos[g].x_offset) / 64.0f;
                gl.dy = static_cast<float>(pos[g].y_offset) / 64.0f;
                pen += gl.advance;
                glyphs.push_back(gl);
            }
            r = e;
        }

        // Break opportunities, from the characters around each cluster start.
        auto cpAt = [&](uint32_t offset) -> size_t {
            auto it = std::lower_bound(cps.begin(), cps.end(), offset,
                                       [](const Codepoint& c, uint32_t o) { return c.offset < o; });
            return static_cast<size_t>(it - cps.begin());
        };
        for (size_t g = paraFirst; g < glyphs.size(); ++g) {
            size_t ci = cpAt(glyphs[g].cluster);
            uint32_t c = ci < cps.size() ? cps[ci].cp : 0;
            glyphs[g].space = IsSpace(c);
            // The first glyph of a paragraph and the later glyphs of a cluster keep breakBefore
            // false.
            if (g == paraFirst || glyphs[g].cluster == glyphs[g - 1].cluster || ci == 0) continue;
            uint32_t p = cps[ci - 1].cp;
            // A break comes after a run of spaces, never before it, so spaces end up at the line's
            // end. In U+65E5 U+672C U+3002 a line may break before the second character but not
            // before the full stop.
            glyphs[g].breakBefore =
                !IsSpace(c) && ((IsSpace(p)) || ((IsBreakAnywhere(c) || IsBreakAnywhere(p)) && !NoBreakBefore(c)));
        }

        size_t lineStart = paraFirst, lastBreak = 0;
        // Trailing spaces are not counted, otherwise centred and right-aligned lines would shift
        // left. A line of spaces alone has width 0.
        auto widthOf = [&](size_t b, size_t e) {
            size_t last = e;
            while (last > b && glyphs[last - 1].space)
                --last;
            return last > b ? glyphs[last - 1].x + glyphs[last - 1].advance - glyphs[b].x : 0.0f;
        };
        for (size_t g = paraFirst; g < glyphs.size(); ++g) {
            if (g > lineStart && glyphs[g].breakBefore) lastBreak = g;
            // Spaces may hang past the edge, and a line's first glyph is accepted however wide, so
            // every line takes at least one.
            if (!wrap || glyphs[g].space || g == lineStart) continue;
            float right = glyphs[g].x + glyphs[g].advance - glyphs[lineStart].x;
            if (right <= st.width + 0.01f) continue;
            // With width 100 and glyphs of 30, the fourth ends at 120: the line is cut at the last
            // break after its start, or before the fourth glyph if there is none.
            size_t cut = lastBreak > lineStart ? lastBreak : g;
            // Without an opportunity, cut at the start of the current cluster (never inside one).
            while (cut > lineStart + 1 && glyphs[cut].cluster == glyphs[cut - 1].cluster)
                --cut;
            if (cut <= lineStart) continue;
            lines.push_back({lineStart, cut, widthOf(lineStart, cut)});
            lineStart = cut;
            // No break lies between the cut and g, so nothing is lost by forgetting the old one.
            lastBreak = 0;
        }
        // Also runs for an empty paragraph, which gives a blank line its height.
        lines.push_back({lineStart, glyphs.size(), widthOf(lineStart, glyphs.size())});
        pStart = pEnd + 1;
    }
    hb_buffer_destroy(buf);

    float asc = 0, desc = 0;
    // Text made only of newlines shapes nothing, yet its lines still need a height.
    if (used.empty()) used.push_back(chain.front());
    for (Font* f : used) {
        f->SetSize(px);
        asc = std::max(asc, f->Ascender());
        desc = std::min(desc, f->Descender());
    }
    // All lines share one height. Descenders are negative: 26 and -6 give 32, or 48 at a spacing
    // of 1.5.
    float lineH = (asc - desc) * st.lineSpacing;
    out.lineCount = static_cast<int>(lines.size());
    out.height = lineH * static_cast<float>(lines.size());
    for (const Line& l : lines)
        out.width = std::max(out.width, l.width);

    int a = static_cast<int>(st.alignment);
    // The anchors run row by row: LowerCenter is 7, so 7 % 3 gives 0.5 across and 7 / 3 gives 1
    // down.
    float hf = (a % 3) * 0.5f, vf = (a / 3) * 0.5f;
    // A box height of 0 makes this negative: 64 pixels of text anchored in the middle start at
    // -32.
    float top = (st.height - out.height) * vf;
    GlyphAtlas& atlas = lib.Atlas();
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float baseline = top + static_cast<float>(li) * lineH + asc;
        float left = (st.width - l.width) * hf;
        for (size_t g = l.begin; g < l.end; ++g) {
            const Glyph& gl = glyphs[g];
            if (gl.space) continue;
            const AtlasGlyph& ag = atlas.Get(*gl.font, gl.id, px);
            if (!ag.page) continue;
            LaidGlyph q;
            q.page = ag.page;
            q.uv = ag.uv;
            // Pen positions count from the paragraph start, so the line's first glyph is
            // subtracted to start each line at its left edge.
            q.x0 = left + (gl.x - glyphs[l.begin].x) + gl.dx + static_cast<float>(ag.left);
            // Here y goes down, while dy and top are measured upwards from the baseline, hence the
            // subtractions.
            q.y0 = baseline - gl.dy - static_cast<float>(ag.top);
            q.x1 = q.x0 + static_cast<float>(ag.width);
            q.y1 = q.y0 + static_cast<float>(ag.height);
            out.glyphs.push_back(q);
        }
    }
}

// Only neighbouring glyphs on one page share an item, which keeps the text order: pages A, A, B, A
// make three items. An empty layout adds none.
void TextLayout::Append(DrawList& list, const TextLayoutResult& laid, const Mat4& toWorld, float scale, uint32_t color,
                        const Material& material, const ShaderProperties* block, int sortingLayer, int sortingOrder) {
    size_t i = 0;
    const auto& g = laid.glyphs;
    while (i < g.size()) {
        Texture2D* page = g[i].page;
        uint32_t first = list.IndexCount();
        Vec3 centre{};
        size_t start = i;
        for (; i < g.size() && g[i].page == page; ++i) {
            const LaidGlyph& q = g[i];
            Vertex v[4];
            // Corners start at the bottom left; negating y turns the layout's downward axis up, so
            // y1, the lower edge, comes first.
            v[0] = {toWorld.MultiplyPoint({q.x0 * scale, -q.y1 * scale, 0}), {q.uv.x, q.uv.y}, color};
            v[1] = {toWorld.MultiplyPoint({q.x1 * scale, -q.y1 * scale, 0}), {q.uv.z, q.uv.y}, color};
            v[2] = {toWorld.MultiplyPoint({q.x1 * scale, -q.y0 * scale, 0}), {q.uv.z, q.uv.w}, color};
            v[3] = {toWorld.MultiplyPoint({q.x0 * scale, -q.y0 * scale, 0}), {q.uv.x, q.uv.w}, color};
            list.AddQuad(v);
            centre += v[0].position;
        }
        // The mean of the quads' bottom-left corners; the inner loop takes at least one glyph, so
        // the divisor is never 0.
        centre = centre / static_cast<float>(i - start);
        list.AddItem(material, page, block, sortingLayer, sortingOrder, centre, first);
    }
}

} // namespace lw
