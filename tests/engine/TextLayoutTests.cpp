// Text layout: font fallback per script and language, shaping, wrapping, alignment, bad UTF-8.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"

namespace lw::test {
namespace {

// Each call fills a fresh result and returns it by value, so a test can keep several layouts side
// by side or read one field straight from the call.
TextLayoutResult Lay(const std::string& text, TextSettings s = {}) {
    TextLayoutResult r;
    TextLayout::Layout(text, s, r);
    return r;
}

TEST(TextLayoutTests, EveryShippedLanguageHasAllItsCharacters) {
    // The roots are set by a static call, so they are narrowed to the source assets just for this
    // check, and both roots are set again at the end for whatever runs next in the process.
    Resources::SetRoots({LW_SOURCE_ASSETS});
    auto table = Resources::LoadJson("locale/translations");
    ASSERT_TRUE(table && table->is_array());
    const char* langs[] = {"en", "de", "es", "fr", "it", "nl", "pt", "sv", "tr", "zh", "ru", "ja", "ko"};
    int checked = 0;
    for (const auto& entry : *table)
        for (const char* lang : langs) {
            auto it = entry.find(lang);
            // An entry without a string for a language is passed over, not failed, which is why
            // the count of checked texts matters below.
            if (it == entry.end() || !it->is_string()) continue;
            TextSettings s;
            s.language = lang;
            s.fontSize = 16;
            TextLayoutResult r = Lay(it->get<std::string>(), s);
            EXPECT_EQ(r.missingCharacters, 0) << lang << ": " << it->get<std::string>();
            ++checked;
        }
    // Thirteen languages with more than 100 texts each on average: a table that is nearly empty or
    // has other keys would otherwise pass with hardly anything laid out.
    EXPECT_GT(checked, 13 * 100);
    auto apps = Resources::LoadJson("locale/more_apps_button");
    ASSERT_TRUE(apps && apps->is_array());
    for (const auto& entry : *apps)
        for (const char* key : {"ui.moreapps", "ui.headline"}) {
            TextSettings s;
            s.language = entry.value("code", "en");
            s.fontSize = 16;
            EXPECT_EQ(Lay(entry.value(key, ""), s).missingCharacters, 0) << s.language;
        }
    Resources::SetRoots({LW_BUILD_ASSETS, LW_SOURCE_ASSETS});
}

TEST(TextLayoutTests, FallbackChainFollowsTheLanguage) {
    // The same Han character takes the Japanese face for ja and the Traditional one for zh-Hant; Latin
    // always starts with DejaVu.
    struct Case {
        const char* lang;
        // Index in the chain where a CJK face is expected; Thai has its own face at 1, which moves
        // CJK to 2.
        size_t cjkPosition;
    } cases[] = {{"ja", 1}, {"ko", 1}, {"zh", 1}, {"zh-Hant", 1}, {"th", 2}};
    for (const Case& c : cases) {
        const auto& chain = FontLibrary::Get().Chain(c.lang);
        // Guards the two index reads that follow.
        ASSERT_GT(chain.size(), c.cjkPosition) << c.lang;
        EXPECT_NE(chain[0]->Path().find("DejaVuSans"), std::string::npos);
        EXPECT_NE(chain[c.cjkPosition]->Path().find("CJK"), std::string::npos) << c.lang;
    }
    EXPECT_NE(FontLibrary::Get().Chain("ja")[1], FontLibrary::Get().Chain("zh-Hant")[1]);
    EXPECT_NE(FontLibrary::Get().Chain("th")[1]->Path().find("Loma"), std::string::npos);
    // The four escaped bytes are one UTF-8 code point, U+10FFFD, from a private use plane, so the
    // count is 1 and not 4.
    EXPECT_EQ(Lay("a\xF4\x8F\xBF\xBD").missingCharacters, 1) << "a character no font has is counted";
}

TEST(TextLayoutTests, FallbackFacesAreReadOnlyWhenATextNeedsThem) {
    // Under ctest each test runs in its own process, where nothing has laid out text before; in a process that
    // runs many tests, another may have needed a fallback face already.
    const auto& chain = FontLibrary::Get().Chain("en");
    ASSERT_GE(chain.size(), 2u);
    // Starts at 1 because the first face serves Latin text. A fallback face read earlier would
    // make the later checks fail for a reason outside this test.
    for (size_t i = 1; i < chain.size(); ++i)
        if (chain[i]->IsRead()) GTEST_SKIP() << "a fallback face was read earlier in this process; run this test alone";
    TextSettings s;
    s.language = "en";
    EXPECT_EQ(Lay("Hello", s).missingCharacters, 0);
    EXPECT_TRUE(chain[0]->IsRead());
    for (size_t i = 1; i < chain.size(); ++i)
        EXPECT_FALSE(chain[i]->IsRead()) << chain[i]->Path() << " read for a Latin text";
    // The Han text must come after the Latin checks, since laying it out is what reads the
    // fallback face.
    EXPECT_EQ(Lay("\xE5\xA4\x9C", s).missingCharacters, 0) << "a Han character comes from a CJK face";
    EXPECT_TRUE(chain[1]->IsRead());
}

TEST(TextLayoutTests, WrapsAtSpacesBetweenCjkCharactersAndInsideLongWords) {
    TextSettings s;
    s.fontSize = 20;
    // No width is set yet, so this measures the unbroken line. A box of 0.7 of it holds the longer
    // word but not both, whatever the font's metrics are.
    float oneLine = Lay("Twilight Forest", s).width;
    s.width = oneLine * 0.7f;
    TextLayoutResult r = Lay("Twilight Forest", s);
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_LE(r.width, s.width);
    // Matching the width of the word alone also shows that the space at the break adds nothing to
    // the line.
    EXPECT_NEAR(r.width, Lay("Twilight", TextSettings{.fontSize = 20}).width, 0.5f) << "broken at the space";

    TextSettings cjk = s;
    cjk.language = "ja";
    cjk.width = 45; // about two characters of 20 px
    r = Lay("たそがれの森", cjk);
    // Six characters at two to a line give three lines.
    EXPECT_EQ(r.lineCount, 3);
    // "。" never starts a line.
    r = Lay("たそ。がれ", cjk);
    // One glyph per character is needed here, as the checks below use character positions as glyph
    // indexes.
    ASSERT_EQ(r.glyphs.size(), 5u);
    float lineH = r.height / r.lineCount;
    auto lineOf = [&](const LaidGlyph& g) { return int((g.y0 + g.y1) / 2 / lineH); };
    EXPECT_EQ(lineOf(r.glyphs[1]), lineOf(r.glyphs[2])) << "the full stop goes down with the character before it";
    EXPECT_EQ(lineOf(r.glyphs[0]), 0);

    s.width = 30;
    r = Lay("Supercalifragilistic", s);
    EXPECT_GT(r.lineCount, 3) << "a word wider than the box is cut";
    EXPECT_LE(r.width, 30.5f);

    r = Lay("one\ntwo\n\nfour", TextSettings{});
    // The empty line between the two adjacent newlines counts as a line.
    EXPECT_EQ(r.lineCount, 4);
    // The narrow width of 30 is still set, so one line shows that it no longer causes breaks.
    s.wrap = false;
    EXPECT_EQ(Lay("Twilight Forest", s).lineCount, 1);
}

TEST(TextLayoutTests, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAnchor anchor;
        float hx, vy; // expected share of free space left of / above the text
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                 {TextAnchor::LowerRight, 1, 1}, {TextAnchor::UpperRight, 1, 0},
                 {TextAnchor::LowerLeft, 0, 1},  {TextAnchor::MiddleLeft, 0, 0.5f}};
    for (const Case& c : cases) {
        TextSettings s;
        s.fontSize = 24;
        s.width = 300;
        s.height = 100;
        s.alignment = c.anchor;
        TextLayoutResult r = Lay("Hi", s);
        ASSERT_EQ(r.glyphs.size(), 2u);
        float left = r.glyphs[0].x0, right = r.glyphs[1].x1;
        float mid = (left + right) / 2;
        // Compares middles, as the ink need not reach the edges of the measured width. For a text
        // 20 wide, a share of 0.5 expects 0.5 x 280 + 10 = 150, and a share of 1 expects 290.
        EXPECT_NEAR(mid, c.hx * (300 - r.width) + r.width / 2, 3.0f) << int(c.anchor);
        float topOfLine = c.vy * (100 - r.height);
        // Only bounds are checked vertically, because a letter does not fill the full height of
        // its line.
        EXPECT_GE(r.glyphs[0].y0, topOfLine - 0.5f) << int(c.anchor);
        EXPECT_LE(r.glyphs[0].y1, topOfLine + r.height + 0.5f) << int(c.anchor);
    }
    // Without a box, centred text is centred on 0.
    TextSettings s;
    s.alignment = TextAnchor::MiddleCenter;
    TextLayoutResult r = Lay("Hello", s);
    // The sum of the outer edges is twice the centre, so the tolerance of 4 lets the centre be off
    // by 2.
    EXPECT_NEAR(r.glyphs.front().x0 + r.glyphs.back().x1, 0, 4.0f);
}

TEST(TextLayoutTests, ShapingAndMalformedInput) {
    TextSettings s;
    s.fontSize = 32;
    s.language = "th";
    // Thai marks stack on their base: fewer advances than code points, and nothing missing.
    TextLayoutResult thai = Lay("ตอบเพื่อดำเนินการต่อ", s);
    EXPECT_EQ(thai.missingCharacters, 0);
    EXPECT_GT(thai.glyphs.size(), 10u);
    // Malformed UTF-8 becomes replacement characters instead of reading past the end.
    TextLayoutResult bad = Lay(std::string("ok\xC3") + "\xFF" + "\xE2\x82", TextSettings{});
    // The two valid letters must survive; the number of replacement glyphs is left open.
    EXPECT_GE(bad.glyphs.size(), 2u);
    EXPECT_EQ(Lay("", TextSettings{}).lineCount, 0);
    EXPECT_EQ(Lay("   ", TextSettings{}).glyphs.size(), 0u);
}

} // namespace
} // namespace lw::test
