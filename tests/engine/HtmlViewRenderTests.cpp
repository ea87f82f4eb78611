// An HTML page drawn by the UI's own pipeline: boxes with their colours and round corners, images the right way
// up where the layout puts them, text, and a button over every link.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HtmlView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

namespace fs = std::filesystem;
using HtmlViewRender = RenderFixture;

TEST_F(HtmlViewRender, BoxesImagesTextAndLinksLandWhereTheLayoutPutsThem) {
    const fs::path root = fs::path(tempDir) / "page";
    fs::create_directories(root / "img");
    // A picture whose top half is red and bottom half blue, so a flipped draw shows.
    Bitmap pic(20, 20, {0, 0, 1, 1});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) pic.SetPixel(x, y, {1, 0, 0, 1});
    ASSERT_TRUE(pic.SavePng((root / "img" / "pic.png").string()));

    Object& canvasObject = engine->CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
    canvasObject.AddComponent<RectTransform>().Stretch();
    Object& pageObject = engine->CreateObject("Page", &canvasObject.GetTransform());
    pageObject.AddComponent<RectTransform>().Stretch();
    auto& page = pageObject.AddComponent<HtmlView>();
    page.LoadHtml(R"(<html><head><style>
        body { margin: 0; background-color: #000000; color: #ffffff; font-size: 16px; }
        .box { position: absolute; left: 10px; top: 10px; width: 100px; height: 40px; background-color: #00ff00;
               border-radius: 12px; }
        img { position: absolute; left: 200px; top: 20px; width: 40px; height: 40px; }
        p { position: absolute; left: 10px; top: 100px; margin: 0; }
        </style></head><body>
        <div class="box"></div><img src="img/pic.png"><p><a href="lanternwing://close">Close me</a></p>
        <img src="../outside.png"></body></html>)",
                  root, root);
    std::string clicked;
    page.onLinkClicked.Subscribe([&](const std::string& href) { clicked = href; });
    Frames(2);
    Bitmap img = Screen();
    // Screen rows of the read-back image run from the top, like the page's.
    EXPECT_TRUE(PixelNear(img, 60, 30, {0, 1, 0, 1}, 10)) << "box";
    EXPECT_TRUE(PixelNear(img, 11, 11, {0, 0, 0, 1}, 40)) << "the box's corner is round";
    EXPECT_TRUE(PixelNear(img, 220, 25, {1, 0, 0, 1}, 10)) << "the picture's top";
    EXPECT_TRUE(PixelNear(img, 220, 55, {0, 0, 1, 1}, 10)) << "the picture's bottom";
    int lit = 0;
    for (int y = 100; y < 122; ++y)
        for (int x = 10; x < 90; ++x) lit += img.GetPixel(x, y).g > 0.5f;
    EXPECT_GT(lit, 40) << "the link's text";

    ASSERT_EQ(page.Links().size(), 1u);
    const HtmlView::Link& link = page.Links()[0];
    EXPECT_EQ(link.href, "lanternwing://close");
    EXPECT_EQ(link.x, 10);
    EXPECT_EQ(link.y, 100);
    // A tap on the link's text presses the button laid over it.
    auto& ui = engine->System<UISystem>();
    const Vec2 at{link.x + 10.0f, static_cast<float>(HEIGHT - link.y - 8)};
    ui.PointerDown(at);
    ui.PointerUp(at);
    EXPECT_EQ(clicked, "lanternwing://close");
    EXPECT_TRUE(log->Contains("[HtmlView] Not loading image ../outside.png"));
}

TEST_F(HtmlViewRender, ATallPageScrollsUnderADragAndItsLinksMoveWithIt) {
    Object& canvasObject = engine->CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.referenceResolution = {static_cast<float>(WIDTH), static_cast<float>(HEIGHT)};
    canvasObject.AddComponent<RectTransform>().Stretch();
    Object& pageObject = engine->CreateObject("Page", &canvasObject.GetTransform());
    pageObject.AddComponent<RectTransform>().Stretch();
    auto& page = pageObject.AddComponent<HtmlView>();
    page.LoadHtml(R"(<html><body style="margin: 0; background-color: #000000;">
        <div style="height: 400px; background-color: #ff0000;"></div>
        <div style="height: 200px; background-color: #0000ff;"><a href="lanternwing://close">Close</a></div>
        </body></html>)",
                  tempDir, tempDir);
    Frames(2);
    ASSERT_EQ(page.PageHeight(), 600);
    EXPECT_TRUE(PixelNear(Screen(), 160, 150, {1, 0, 0, 1}, 10));

    // A finger dragged up by 300 pixels shows the blue part below (the page moves with the finger).
    const Vec2 from{160, 40};
    Input::InjectTouch(3, TouchPhase::Began, from);
    Frames(1);
    for (int step = 1; step <= 10; ++step) {
        Input::InjectTouch(3, TouchPhase::Moved, from + Vec2{0, 30.0f * step});
        Frames(1);
    }
    Input::InjectTouch(3, TouchPhase::Ended, from + Vec2{0, 300});
    Frames(2);
    EXPECT_NEAR(page.ScrollY(), 300, 1);
    EXPECT_TRUE(PixelNear(Screen(), 160, 150, {0, 0, 1, 1}, 10));
    // Never past the end of the page.
    page.ScrollBy(1000);
    EXPECT_FLOAT_EQ(page.ScrollY(), 600 - HEIGHT);
    Frames(1);
    // The link's button follows the page: a tap on its text still presses it.
    std::string clicked;
    page.onLinkClicked.Subscribe([&](const std::string& href) { clicked = href; });
    const HtmlView::Link& link = page.Links().at(0);
    auto& ui = engine->System<UISystem>();
    const Vec2 at{link.x + 8.0f, HEIGHT - (link.y - page.ScrollY()) - 6};
    ui.PointerDown(at);
    ui.PointerUp(at);
    EXPECT_EQ(clicked, "lanternwing://close");
}

} // namespace
} // namespace lw::test
