/*
 * Gives each render test its own engine and temporary folder around one window that outlives them.
 * SetUp puts the resource roots, the log sink and the window in place before it creates the
 * engine, and TearDown clears the process-wide state so that the next test starts afresh. The
 * scene helpers add objects to that engine, and quads draw on an atlas written to the temporary
 * folder on first use.
 */
#include "tests/golden/RenderFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/SpriteAtlas.h"

namespace lw::test {

Window* RenderFixture::window = nullptr;

void RenderFixture::SetUp() {
    // The process id keeps test processes that run at the same time out of each other's folders.
    tempDir = (std::filesystem::temp_directory_path() / ("lw_render_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(tempDir + "/art");
    Resources::SetRoots({tempDir, LW_TEST_DATA, LW_BUILD_ASSETS, LW_SOURCE_ASSETS});
    log = std::make_shared<CaptureSink>();
    Log::AddSink(log);
    // A derived fixture may have opened the window at its own size before calling this, and that
    // size is then kept.
    if (!window) OpenSharedWindow(WIDTH, HEIGHT);
    // A failed assertion leaves SetUp with engine still null; TearDown runs all the same, and
    // resetting a null pointer does no harm.
    ASSERT_TRUE(window && window->IsOpen()) << "no GL context (is Mesa installed?)";
    EngineSettings s;
    s.headless = true;
    s.render = true;
    engine = std::make_unique<Engine>(s);
}

void RenderFixture::OpenSharedWindow(int width, int height) {
    if (!window) {
        // Left open for the rest of the process: opening a context per test would cost more than the tests.
        window = new Window();
        WindowSettings ws;
        // A request for 320x180 opens at 560x270 and is then set to 320x180 below; one for 960x540
        // opens at 960x540.
        ws.width = std::max(width, SURFACE_WIDTH);
        ws.height = std::max(height, SURFACE_HEIGHT);
        ws.headless = true;
        ws.vsync = false;
        ws.title = "render tests";
        if (!window->Open(ws)) return;
    }
    window->SetSize(width, height);
}

void RenderFixture::TearDown() {
    // The engine goes first, while the caches, the texture pool and the log sink its objects may
    // use are still there.
    engine.reset();
    Resources::ClearCache();
    RenderTexture::ClearPool();
    Shader::ClearGlobals();
    Log::RemoveSink(log);
    Time::Reset();
    // Takes the temporary folder out of the roots before it is deleted.
    Resources::SetRoots({LW_BUILD_ASSETS, LW_SOURCE_ASSETS});
    std::filesystem::remove_all(tempDir);
}

void RenderFixture::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine->Frame(1.0 / 60.0);
}

Camera& RenderFixture::MakeCamera(const char* name, Vec3 position, float depth) {
    Object& o = engine->CreateObject(name);
    o.GetTransform().SetPosition(position);
    Camera* c = &o.AddComponent<Camera>();
    c->depth = depth;
    c->backgroundColor = Color::Black();
    c->fieldOfView = 60;
    return *c;
}

SpriteRenderer& RenderFixture::MakeQuad(const char* name, Color color, Vec3 position, float size, int layer) {
    Object& o = engine->CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale({size, size, 1});
    auto* sr = &o.AddComponent<SpriteRenderer>();
    // The white cell is 16 pixels at 16 per unit, so one unit wide: the scale equals the size in
    // units, and the tint comes from the renderer's color.
    sr->SetSprite(AtlasSprite("white"));
    sr->color = color;
    return *sr;
}

std::shared_ptr<Sprite> RenderFixture::AtlasSprite(const std::string& cell) {
    std::string json = tempDir + "/art/test.json";
    // TearDown deletes the folder, so each test that needs the atlas writes it anew, once. The
    // JSON is written last, so finding it means the image was saved before it.
    if (!std::filesystem::exists(json)) {
        // Four 16x16 cells side by side: red, green, blue, white.
        Bitmap img(64, 16);
        const Color cells[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
        for (int i = 0; i < 4; ++i)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    img.SetPixel(i * 16 + x, y, cells[i]);
        img.SavePng(tempDir + "/art/test.png");
        nlohmann::json d = {{"image", "test.png"},    {"width", 64},         {"height", 16},
                            {"premultiplied", false}, {"pixelsPerUnit", 16}, {"sprites", nlohmann::json::array()}};
        const char* names[] = {"red", "green", "blue", "white"};
        // The names follow the order of the colours above: blue, at index 2, covers x from 32 to
        // 47.
        for (int i = 0; i < 4; ++i)
            d["sprites"].push_back(
                {{"name", names[i]}, {"rect", {i * 16, 0, 16, 16}}, {"pivot", {0.5, 0.5}}, {"pixelsPerUnit", 16}});
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the lookup below.
        std::ofstream(json) << d.dump();
    }
    return Sprite::Find("test/" + cell);
}

::testing::AssertionResult PixelNear(const Bitmap& img, int x, int y, Color e, int tol) {
    if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height())
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " outside the image";
    const uint8_t* p = img.At(x, y);
    // Adding 0.5 rounds to the nearest step: 0.133 * 255 = 33.9 becomes 34, where plain truncation
    // would give 33.
    int er = int(e.r * 255 + 0.5f), eg = int(e.g * 255 + 0.5f), eb = int(e.b * 255 + 0.5f);
    if (std::abs(p[0] - er) <= tol && std::abs(p[1] - eg) <= tol && std::abs(p[2] - eb) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is (" << int(p[0]) << "," << int(p[1]) << ","
                                         << int(p[2]) << "), expected (" << er << "," << eg << "," << eb << ")";
}

} // namespace lw::test
