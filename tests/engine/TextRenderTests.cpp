// Text on the GL pipeline: a sheet of every language's sample texts (checked against its golden PNG) and
// world text on a perspective camera.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/TextMesh.h"
#include "tests/golden/GoldenImage.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

using TextRenderTests = RenderFixture;

TEST_F(TextRenderTests, EveryLanguageSheetMatchesItsGolden) {
    constexpr int W = 480, H = 400, ROW = 26;
    auto table = Resources::LoadJson("locale/translations");
    auto apps = Resources::LoadJson("locale/more_apps_button");
    ASSERT_TRUE(table && apps);
    // Looks a text up by id with a linear search and gives an empty string when the id or the
    // language is absent.
    auto text = [&](const char* id, const char* lang) {
        for (const auto& e : *table)
            if (e.value("id", "") == id) return e.value(lang, std::string());
        return std::string();
    };
    struct Row {
        std::string lang, sample;
    };
    std::vector<Row> rows;
    for (const char* lang : {"en", "de", "es", "fr", "it", "nl", "pt", "sv", "tr", "zh", "ru", "ja", "ko"})
        rows.push_back({lang, text("world.1.name", lang) + " · " + text("ui.home.play", lang) + " · " +
                                  text("ui.difficulty.hard", lang)});
    for (const auto& e : *apps) {
        std::string code = e.value("code", "");
        // These two languages are not in the list above, so their sample comes from the other
        // table, which has one entry per language code.
        if (code == "th" || code == "zh-Hant")
            rows.push_back({code, e.value("ui.moreapps", "") + " · " + e.value("ui.headline", "")});
    }
    // Thirteen rows from the first table and two from the second. At 26 pixels each they take 390
    // of the 400 pixels of height.
    ASSERT_EQ(rows.size(), 15u);

    // One world unit is one pixel: an orthographic camera of half height H/2 onto an H-pixel target.
    auto target = RenderTexture::Create(W, H);
    // Centred on (240, -200), the view spans x from 0 to 480 and y from 0 down to -400, so the
    // world origin is the picture's top left corner and rows go down with negative y.
    Camera& cam = MakeCamera("Cam", {W / 2.0f, -H / 2.0f, -10});
    cam.orthographic = true;
    cam.orthographicSize = H / 2.0f;
    cam.backgroundColor = {0.08f, 0.1f, 0.16f, 1};
    cam.SetTargetTexture(target);
    int missing = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row 0 has its top at -4 and row 14 at -368.
        float y = -static_cast<float>(i) * ROW - 4;
        Object& label = engine->CreateObject("Code");
        label.GetTransform().SetPosition({6, y, 0});
        auto& code = label.AddComponent<TextMesh>();
        code.text = rows[i].lang;
        code.fontSize = 14;
        code.characterSize = 14;
        code.anchor = TextAnchor::UpperLeft;
        code.style = FontStyle::Bold;
        code.color = {1, 0.8f, 0.4f, 1};
        Object& o = engine->CreateObject("Sample");
        o.GetTransform().SetPosition({72, y, 0});
        auto& sample = o.AddComponent<TextMesh>();
        sample.text = rows[i].sample;
        sample.language = rows[i].lang;
        sample.fontSize = 16;
        sample.characterSize = 16;
        sample.anchor = TextAnchor::UpperLeft;
        // Laid out before any frame is drawn, so a missing character is reported by itself and not
        // just as a difference in the picture.
        missing += sample.Layout().missingCharacters;
    }
    EXPECT_EQ(missing, 0);
    Frames(1);
    Bitmap sheet = target->ReadPixels();
    // Saved before the comparison, so the picture is there to look at when it fails.
    sheet.SavePng("text_languages.png");
    GoldenResult r = CompareWithGolden(sheet, "text_languages", 24, 0.02);
    EXPECT_TRUE(r.matches) << r.message;
    // The sheet has 30 text objects, two per row, so this limit holds only if texts of different
    // objects are drawn together.
    EXPECT_LE(engine->System<RenderSystem>().LastFrameStats().drawCalls, 2) << "all glyphs share one page";
}

TEST_F(TextRenderTests, WorldTextIsAnchoredOnItsObject) {
    Camera& cam = MakeCamera("Cam");
    Object& o = engine->CreateObject("Label");
    o.GetTransform().SetPosition({2, 1, 0});
    auto& t = o.AddComponent<TextMesh>();
    // Two equal, symmetrical letters put as much ink left of the middle as right of it, so the
    // mean x of the lit pixels is the centre of the text.
    t.text = "HH";
    t.characterSize = 2;
    t.fontSize = 32;
    t.color = {0, 1, 0, 1};
    Frames(1);
    Bitmap img = Screen();
    // Find the green pixels' horizontal centre: it sits on the object's screen position.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (img.At(x, y)[1] > 128) {
                sum += x;
                ++n;
            }
    // Keeps the division below away from zero and rejects a picture with almost no text in it.
    ASSERT_GT(n, 10);
    Vec3 s = cam.WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(sum / n, s.x, 2.0);
    // Changed after a frame was already drawn, so the next frame has to place the text anew.
    // Camera and object stay put, which keeps the projected point valid.
    t.anchor = TextAnchor::MiddleLeft;
    Frames(1);
    img = Screen();
    // Starts past the last column, so the minimum falls to the first green column.
    int leftmost = WIDTH;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (img.At(x, y)[1] > 128) leftmost = std::min(leftmost, x);
    EXPECT_NEAR(leftmost, s.x, 3.0) << "left-anchored text starts at the object";
}

} // namespace
} // namespace lw::test
