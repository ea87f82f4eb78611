/*
 * Checks the atlas tool from rectangle packing up to a complete bake. The plain tests call the
 * packer, the image operations, AtlasBaker::Prepare and the pivot reader on inputs small enough to
 * work out by hand. The fixture tests write SVG files and settings into a temporary folder, run
 * AtlasBaker::Bake and inspect the PNG and JSON it leaves. Fill paints test images, Overlap judges
 * placements, and ReadPng decodes the written atlas through libpng.
 */
#include "tools/artbake/AtlasBaker.h"
#include "tools/artbake/ImageOps.h"
#include "tools/artbake/SkylinePacker.h"
#include "tools/artbake/SvgRasterizer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace artbake {
namespace {

// Treats rectangles as half-open, so neighbours that only touch do not overlap: x 0 with width 10
// and x 10 fail the test 10 < 0 + 10.
bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Overwrites the four channels, alpha included, without blending. It does no clipping, so r must
// lie inside the image.
void Fill(Image& image, const PixelRect& r, std::array<std::uint8_t, 4> c) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            std::copy(c.begin(), c.end(), image.At(x, y));
        }
    }
}

// Packs random sets of different character and checks the result by its properties, since the
// exact positions are the packer's own choice.
TEST(ArtBakePacker, PlacesEverySetInsideTheBinWithoutOverlap) {
    struct Case {
        const char* label;
        int count;
        int minSide;
        int maxSide;
        bool powerOfTwo;
    };
    const Case cases[] = {
        {"many small", 200, 4, 40, true},
        {"mixed", 60, 8, 300, true},
        {"few large", 6, 200, 700, false},
        {"slivers", 80, 1, 120, false},
    };
    for (const Case& c : cases) {
        // The fixed seed makes a failure repeatable, and seeding inside the loop keeps one case's
        // sizes independent of the cases before it.
        std::mt19937 rng(1234);
        std::uniform_int_distribution<int> side(c.minSide, c.maxSide);
        std::vector<PixelRect> sizes;
        for (int i = 0; i < c.count; ++i) {
            // Brace initialisation evaluates left to right, so the width is drawn before the
            // height.
            sizes.push_back({0, 0, side(rng), side(rng)});
        }
        const std::optional<PackResult> packed = PackAll(sizes, 2048, c.powerOfTwo);
        ASSERT_TRUE(packed) << c.label;
        if (c.powerOfTwo) {
            // n & (n - 1) clears the lowest set bit, which leaves zero for a power of two: 128 &
            // 127 is 0, but 96 & 95 is 64.
            EXPECT_EQ(packed->width & (packed->width - 1), 0) << c.label;
            EXPECT_EQ(packed->height & (packed->height - 1), 0) << c.label;
        }
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Placements keep the input order, so index i compares a rectangle with its own size.
            // A packer that turned rectangles on their side would fail here.
            const PixelRect& p = packed->placements[i];
            EXPECT_EQ(p.w, sizes[i].w) << c.label;
            EXPECT_EQ(p.h, sizes[i].h) << c.label;
            EXPECT_GE(p.x, 0) << c.label;
            EXPECT_GE(p.y, 0) << c.label;
            EXPECT_LE(p.x + p.w, packed->width) << c.label;
            EXPECT_LE(p.y + p.h, packed->height) << c.label;
            // Looking only at earlier placements tests a pair once: 200 rectangles make 19900
            // comparisons.
            for (std::size_t j = 0; j < i; ++j) {
                EXPECT_FALSE(Overlap(p, packed->placements[j])) << c.label << ": " << i << " and " << j;
            }
        }
    }
}

TEST(ArtBakePacker, RefusesWhatCannotFitAndPicksATightBin) {
    // One pixel wider than the largest bin, however small its area.
    EXPECT_FALSE(PackAll({{0, 0, 2049, 10}}, 2048, true));
    // The largest bin has the area of exactly four 1024 squares, so a fifth cannot fit in any
    // arrangement.
    EXPECT_FALSE(PackAll(std::vector<PixelRect>(5, {0, 0, 1024, 1024}), 2048, true));
    const std::optional<PackResult> four = PackAll(std::vector<PixelRect>(4, {0, 0, 64, 64}), 2048, true);
    ASSERT_TRUE(four);
    // Four 64 x 64 squares cover 16384 pixels, so a bin of 128 x 128 has no room to spare and none
    // smaller can exist.
    EXPECT_EQ(four->width * four->height, 128 * 128);
}

TEST(ArtBakeImage, BleedRepeatsTheEdgeOrWrapsPerAxis) {
    Image image(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Gives the pixels distinct reds, 10 20 30 in the top row and 40 50 60 below, so a
            // wrong source pixel shows up as a wrong value.
            image.At(x, y)[0] = static_cast<std::uint8_t>(10 * (y * 3 + x) + 10);
            image.At(x, y)[3] = 255;
        }
    }
    const Image clamped = AddBleed(image, 2, false, false);
    // A border of 2 on both sides makes 3 + 4 by 2 + 4, and source pixel (x, y) moves to (x + 2, y
    // + 2).
    ASSERT_EQ(clamped.width, 7);
    ASSERT_EQ(clamped.height, 6);
    EXPECT_EQ(clamped.At(0, 0)[0], image.At(0, 0)[0]);
    EXPECT_EQ(clamped.At(6, 5)[0], image.At(2, 1)[0]);
    // Column 3 is source column 1, and row 0 lies two above the image, so it clamps to source row
    // 0: red 20.
    EXPECT_EQ(clamped.At(3, 0)[0], image.At(1, 0)[0]);

    const Image wrappedX = AddBleed(image, 2, true, false);
    EXPECT_EQ(wrappedX.At(1, 2)[0], image.At(2, 0)[0]); // left of column 0 is the last column
    EXPECT_EQ(wrappedX.At(5, 2)[0], image.At(0, 0)[0]); // right of the last column is column 0
    EXPECT_EQ(wrappedX.At(2, 0)[0], image.At(0, 0)[0]); // y still clamps

    const Image wrappedY = AddBleed(image, 2, false, true);
    EXPECT_EQ(wrappedY.At(2, 1)[0], image.At(0, 1)[0]); // above row 0 is the last row
    EXPECT_EQ(wrappedY.At(0, 2)[0], image.At(0, 0)[0]); // x still clamps
}

// One opaque pixel stands at the left of a clear row. Two passes carry its colour two pixels to
// the right, to x = 2, and alpha must stay 0.
TEST(ArtBakeImage, DilationColoursClearPixelsButKeepsThemClear) {
    Image image(5, 1);
    Fill(image, {0, 0, 1, 1}, {200, 40, 10, 255});
    DilateColour(image, 2);
    EXPECT_EQ(image.At(1, 0)[0], 200);
    EXPECT_EQ(image.At(2, 0)[1], 40);
    EXPECT_EQ(image.At(1, 0)[3], 0);
    EXPECT_EQ(image.At(3, 0)[0], 0); // beyond the passes
}

TEST(ArtBakeImage, CellsAreClearOpaqueOrBlendedCountingTheTexelsAroundThem) {
    // Six 4-texel cells in a row (x 1-24) over an opaque band at x 9-21 with one soft texel in it. A cell is
    // judged with the texel on each side: cell 1 (x 5-8) is clear itself but filtering reaches x 9.
    Image image(26, 6);
    // The band also covers rows 0 and 5, just outside the cells, so the texels above and below
    // cannot turn a cell blended.
    Fill(image, {9, 0, 13, 6}, {90, 90, 90, 255});
    image.At(19, 2)[3] = 128;
    // Cell 2 (x 9-12) is blended because x 8 beside it is clear. Cell 3 (x 13-16) sees only opaque
    // texels, cell 4 contains the soft one at x 19, and cell 5 runs past the band's end at x 21.
    EXPECT_EQ(ClassifyCells(image, {1, 1, 24, 4}, 6, 1), ".bbobb");
    // With zero columns there are no cells, so the answer is an empty string.
    EXPECT_EQ(ClassifyCells(image, {1, 1, 24, 4}, 0, 2), "");

    // Rows run from the top: an opaque upper half, a lower half that only its top edge reaches into.
    Image half(10, 10);
    Fill(half, {0, 0, 10, 6}, {90, 90, 90, 255});
    // The upper cell covers y 1-4 and looks at 0-5, all opaque. The lower covers y 5-8 and looks
    // at 4-9, where row 6 and below are clear.
    EXPECT_EQ(ClassifyCells(half, {1, 1, 8, 8}, 1, 2), "ob");
}

// The pivot is a fraction of the trimmed block, so trimming has to recompute it to keep it on the
// same canvas point. It may then fall outside 0 to 1.
TEST(ArtBakeSprite, TrimKeepsThePivotOnTheSameCanvasPoint) {
    Image raster(100, 80);
    Fill(raster, {20, 10, 40, 30}, {255, 255, 255, 255});
    AtlasSettings atlas;
    struct Case {
        const char* label;
        SpriteSettings sprite;
        std::optional<std::array<double, 2>> pivotPx;
        PixelRect expectedRect;
        std::array<double, 2> expectedPivot;
    };
    SpriteSettings plain;
    SpriteSettings bottomLeftOfCanvas;
    bottomLeftOfCanvas.pivot = std::array<double, 2>{0.0, 0.0};
    SpriteSettings untrimmed;
    untrimmed.trim = false;
    SpriteSettings wrapsAcross;
    wrapsAcross.wrapX = true;
    // Worked for "settings win": the canvas's bottom-left corner is (0, 80) from the top, so x =
    // (0 - 20) / 40 = -0.5 and y = 1 - (80 - 10) / 30, about -1.33. For "svg pivot", (40, 25)
    // gives 20 / 40 and 1 - 15 / 30, the block's middle.
    const Case cases[] = {
        // canvas centre (50, 40) relative to the trimmed block (20..60, 10..40); y measured up from the bottom
        {"centre", plain, std::nullopt, {2, 2, 40, 30}, {30.0 / 40.0, 1.0 - 30.0 / 30.0}},
        {"svg pivot", plain, std::array<double, 2>{40.0, 25.0}, {2, 2, 40, 30}, {0.5, 0.5}},
        {"settings win", bottomLeftOfCanvas, std::array<double, 2>{40.0, 25.0}, {2, 2, 40, 30},
         {-20.0 / 40.0, 1.0 - 70.0 / 30.0}},
        {"untrimmed", untrimmed, std::nullopt, {2, 2, 100, 80}, {0.5, 0.5}},
        {"wrap keeps width", wrapsAcross, std::nullopt, {2, 2, 100, 30}, {0.5, 1.0 - 30.0 / 30.0}},
    };
    for (const Case& c : cases) {
        const BakedSprite s = AtlasBaker::Prepare("s", raster, atlas, c.sprite, 1.0, 100.0, c.pivotPx);
        EXPECT_EQ(s.content.w, c.expectedRect.w) << c.label;
        EXPECT_EQ(s.content.h, c.expectedRect.h) << c.label;
        // The default atlas settings pad by 2 pixels on both sides, hence 4 more than the content.
        EXPECT_EQ(s.padded.width, c.expectedRect.w + 4) << c.label;
        EXPECT_NEAR(s.pivot[0], c.expectedPivot[0], 1e-9) << c.label;
        EXPECT_NEAR(s.pivot[1], c.expectedPivot[1], 1e-9) << c.label;
    }
}

TEST(ArtBakeSvg, ReadsThePivotAttribute) {
    EXPECT_EQ(ReadPivotAttribute(R"(<svg width="10" data-pivot="3 4.5">)"), (std::array<double, 2>{3.0, 4.5}));
    EXPECT_EQ(ReadPivotAttribute(R"(<svg data-pivot='7,8'>)"), (std::array<double, 2>{7.0, 8.0}));
    // The attribute sits on a child element, so it does not count as the document's pivot.
    EXPECT_FALSE(ReadPivotAttribute(R"(<svg width="10"><g data-pivot="1 2"/></svg>)"));
    EXPECT_THROW(ReadPivotAttribute(R"(<svg data-pivot="left">)"), std::runtime_error);
}

// Uses EXPECT rather than ASSERT because a fatal assertion cannot be used in a function that
// returns a value.
Image ReadPng(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&png, path.string().c_str()));
    // Set between the two read calls, this makes libpng convert the file's own format to four
    // bytes per pixel, the layout of Image.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    // A row stride of 0 tells libpng that rows follow one another without padding.
    EXPECT_TRUE(png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr));
    return image;
}

// Gives a test its own folder, with the sprite sources under "atlas", and deletes it afterwards.
class ArtBakeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _root = std::filesystem::temp_directory_path() /
                ("lw_artbake_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since stale files would be picked up as
        // input or mistaken for output.
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "atlas" / "sub");
    }
    void TearDown() override { std::filesystem::remove_all(_root); }
    void Write(const std::filesystem::path& rel, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // bake reads it. The target folder must already exist.
        std::ofstream(_root / "atlas" / rel) << text;
    }
    std::filesystem::path _root;
};

TEST_F(ArtBakeFixture, BakesStraightAlphaIntoTheRectsTheJsonNames) {
    // Half-transparent red must come out as straight (255, 0, 0, ~128), not darkened by premultiplication.
    Write("red.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" data-pivot="0 20">
        <rect width="40" height="20" fill="#ff0000" fill-opacity="0.5"/></svg>)");
    Write("sub/blue.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30" viewBox="0 0 15 15">
        <rect x="5" y="5" width="5" height="5" fill="#0000ff"/></svg>)");
    // 20 pixels per unit over 10 SVG units per unit gives a scale of 2 pixels per SVG unit.
    Write("settings.json", R"({"svgUnitsPerUnit": 10, "pixelsPerUnit": 20, "powerOfTwo": false})");

    const BakeStats stats = AtlasBaker(_root / "atlas", "test", 2).Bake(_root / "out");
    EXPECT_EQ(stats.spriteCount, 2);

    const nlohmann::json doc = nlohmann::json::parse(std::ifstream(_root / "out" / "test.json"));
    EXPECT_EQ(doc.at("premultiplied"), false);
    const Image atlas = ReadPng(_root / "out" / "test.png");
    EXPECT_EQ(atlas.width, doc.at("width").get<int>());
    EXPECT_EQ(atlas.height, doc.at("height").get<int>());

    // Indexed by name so that the checks do not depend on the order of sprites in the JSON.
    std::map<std::string, nlohmann::json> byName;
    for (const auto& s : doc.at("sprites")) {
        byName[s.at("name")] = s;
    }
    ASSERT_EQ(byName.size(), 2u);

    const auto& red = byName.at("red");
    const auto rect = red.at("rect").get<std::array<int, 4>>();
    EXPECT_EQ(rect[2], 80); // 40 SVG units at 2 px per unit
    EXPECT_EQ(rect[3], 40);
    EXPECT_EQ(red.at("pivot"), (nlohmann::json{0.0, 0.0})); // bottom-left corner from data-pivot
    const std::uint8_t* p = atlas.At(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    // Half of 255 is 127.5, so a rounding step either way is accepted.
    EXPECT_NEAR(p[3], 128, 1);
    const std::uint8_t* bleed = atlas.At(rect[0] - 1, rect[1] - 1); // the border repeats the corner
    EXPECT_EQ(bleed[0], 255);
    EXPECT_NEAR(bleed[3], 128, 1);

    // viewBox 15 units drawn at 30 px and scaled by 2: the 5-unit square becomes 20 px after trimming.
    const auto& blue = byName.at("blue");
    // One viewBox unit is 2 document pixels and 4 atlas pixels: the square is 5 * 4 = 20 and the
    // canvas 15 * 4 = 60. The square is centred, so its offset is 20 from whichever edge it is
    // measured.
    EXPECT_EQ(blue.at("size"), (nlohmann::json{20, 20}));
    EXPECT_EQ(blue.at("sourceSize"), (nlohmann::json{60, 60}));
    EXPECT_EQ(blue.at("trimOffset"), (nlohmann::json{20, 20}));
    const auto b = blue.at("rect").get<std::array<int, 4>>();
    EXPECT_EQ(atlas.At(b[0] + 10, b[1] + 10)[2], 255);
}

// Two files in different folders share the name "a", which must fail because sprites are named
// without their folder.
TEST_F(ArtBakeFixture, RejectsDuplicateNamesAndBrokenSvg) {
    Write("a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)");
    Write("sub/a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    EXPECT_THROW(AtlasBaker(_root / "atlas", "dup", 1).Bake(_root / "out"), std::runtime_error);
    // The duplicate is removed so that the next bake can fail only because of the broken file.
    std::filesystem::remove(_root / "atlas" / "sub" / "a.svg");
    Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\"");
    EXPECT_THROW(AtlasBaker(_root / "atlas", "broken", 1).Bake(_root / "out"), std::runtime_error);
    // A failed bake must not leave an atlas image behind.
    EXPECT_FALSE(std::filesystem::exists(_root / "out" / "broken.png"));
    std::filesystem::remove(_root / "atlas" / "broken.svg");
    // A drawing bigger than the largest atlas is refused before it is rasterised.
    Write("huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="10"/>)");
    EXPECT_THROW(AtlasBaker(_root / "atlas", "huge", 1).Bake(_root / "out"), std::runtime_error);
}

} // namespace
} // namespace artbake
