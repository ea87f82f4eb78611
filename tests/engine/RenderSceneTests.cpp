// Screen and world conversions, batching counters, meshes rewritten every frame, atlases and sprites.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Material.h"
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/SceneLoader.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/golden/GoldenImage.h"
#include "tests/golden/RenderFixture.h"

namespace lw::test {
namespace {

using RenderSceneTests = RenderFixture;

TEST_F(RenderSceneTests, ScreenAndWorldConversionsRoundTrip) {
    Camera& cam = MakeCamera("Cam", {3, -2, -10});
    struct Case {
        float fov;
        Vec4 rect;
        Vec3 rotation;
    } cases[] = {{60, {0, 0, 1, 1}, {}},
                 {30, {0, 0, 1, 1}, {}},
                 {60, {0.25f, 0.5f, 0.5f, 0.5f}, {}},
                 {45, {0, 0, 1, 1}, {0, 0, 20}}};
    for (const Case& c : cases) {
        cam.fieldOfView = c.fov;
        cam.rect = c.rect;
        cam.GetTransform().SetRotation(c.rotation);
        // The centre of the viewport at depth d is the point d in front of the camera.
        float vx = c.rect.x * WIDTH + c.rect.z * WIDTH * 0.5f, vy = c.rect.y * HEIGHT + c.rect.w * HEIGHT * 0.5f;
        Vec3 centre = cam.ScreenToWorldPoint({vx, vy, 10});
        EXPECT_NEAR(centre.x, 3, 1e-4);
        EXPECT_NEAR(centre.y, -2, 1e-4);
        EXPECT_NEAR(centre.z, 0, 1e-4);
        for (Vec3 world : {Vec3{3, -2, 0}, Vec3{5.5f, 1, 0}, Vec3{-1, -4, 20}}) {
            Vec3 s = cam.WorldToScreenPoint(world);
            Vec3 back = cam.ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, world.x, 1e-3) << c.fov;
            EXPECT_NEAR(back.y, world.y, 1e-3);
            EXPECT_NEAR(back.z, world.z, 1e-3);
        }
    }
    // The top edge of a full viewport at depth d is d * tan(fov / 2) above the axis.
    cam.fieldOfView = 60;
    cam.rect = {0, 0, 1, 1};
    cam.GetTransform().SetRotation({});
    Vec3 top = cam.ScreenToWorldPoint({WIDTH / 2.0f, float(HEIGHT), 20});
    EXPECT_NEAR(top.y - -2, 20 * std::tan(30 * DEG2RAD), 1e-3);
    EXPECT_NEAR(top.z, 10, 1e-4);
    // One pixel to the right at depth 10 (the world-map drag uses such differences).
    float unitsPerPixel = cam.ScreenToWorldPoint({1, 0, 10}).x - cam.ScreenToWorldPoint({0, 0, 10}).x;
    EXPECT_NEAR(unitsPerPixel, 2 * 10 * std::tan(30 * DEG2RAD) * (float(WIDTH) / HEIGHT) / WIDTH, 1e-4);
}

TEST_F(RenderSceneTests, ThousandSpritesOfOneAtlasDrawInOneCall) {
    const char* cells[] = {"red", "green", "blue", "white"};
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 1000; ++i) {
        Object& o = engine->CreateObject("S");
        o.GetTransform().SetPosition({float(i % 40) * 0.5f - 10, float(i / 40) * 0.4f - 5, float(i % 7)});
        auto& sr = o.AddComponent<SpriteRenderer>();
        sr.SetSprite(AtlasSprite(cells[i % 4]));
        sprites.push_back(&sr);
    }
    MakeCamera("Cam", {0, 0, -12});
    Frames(1);
    const RenderStats& stats = engine->System<RenderSystem>().LastFrameStats();
    EXPECT_LE(stats.drawCalls, 3);
    EXPECT_EQ(stats.triangles, 2000);
    // Every other sprite from a second texture in front: sorting groups them, so two calls instead of a
    // call per texture change.
    auto other = Sprite::FromTexture(Texture2D::Create(Bitmap(4, 4, {1, 1, 0, 1})), 8);
    for (size_t i = 1; i < sprites.size(); i += 2) {
        sprites[i]->SetSprite(other);
        sprites[i]->SetSortingLayerName("Foreground");
    }
    Frames(1);
    EXPECT_EQ(engine->System<RenderSystem>().LastFrameStats().drawCalls, 2);
    EXPECT_EQ(engine->System<RenderSystem>().LastFrameStats().triangles, 2000);
}

TEST_F(RenderSceneTests, RenderersOutsideTheViewAreCulled) {
    MakeQuad("Visible", {1, 0, 0, 1}, {0, 0, 0});
    SpriteRenderer& off = MakeQuad("Off", {1, 0, 0, 1}, {40, 0, 0});
    SpriteRenderer& behind = MakeQuad("Behind", {1, 0, 0, 1}, {0, 0, -20});
    SpriteRenderer& edge = MakeQuad("Edge", {1, 0, 0, 1}, {9.7f, 0, 0}, 4);
    Camera& cam = MakeCamera("Cam");
    Frames(1);
    EXPECT_EQ(engine->System<RenderSystem>().LastFrameStats().triangles, 4) << "the visible and the edge sprite";
    off.GetTransform().SetPosition({1, 1, 0});
    behind.GetTransform().SetPosition({0, 0, 5});
    (void)edge;
    (void)cam;
    Frames(1);
    EXPECT_EQ(engine->System<RenderSystem>().LastFrameStats().triangles, 8);
}

TEST_F(RenderSceneTests, MeshRewrittenEveryFrameDrawsItsCurrentVertices) {
    Object& o = engine->CreateObject("Mesh");
    auto& filter = o.AddComponent<MeshFilter>();
    o.AddComponent<MeshRenderer>();
    Mesh& mesh = filter.GetMesh();
    // A quad of two triangles with per-vertex colours: the left edge red, the right edge blue.
    mesh.SetVertices({{-2, -1, 0}, {2, -1, 0}, {2, 1, 0}, {-2, 1, 0}});
    mesh.SetColors({{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    Camera& cam = MakeCamera("Cam");
    Frames(1);
    Vec3 left = cam.WorldToScreenPoint({-1.9f, 0, 0}), right = cam.WorldToScreenPoint({1.9f, 0, 0});
    Bitmap img = Screen();
    EXPECT_TRUE(PixelNear(img, int(left.x), HEIGHT / 2, {1, 0, 0, 1}, 20));
    EXPECT_TRUE(PixelNear(img, int(right.x), HEIGHT / 2, {0, 0, 1, 1}, 20));
    // Move the whole quad up by 3 units in place; the old spot is empty, the new one drawn.
    for (Vec3& v : mesh.EditVertices())
        v.y += 3;
    mesh.MarkChanged();
    Frames(1);
    img = Screen();
    Vec3 up = cam.WorldToScreenPoint({0, 3, 0});
    EXPECT_TRUE(PixelNear(img, WIDTH / 2, HEIGHT / 2, {0, 0, 0, 1}));
    EXPECT_FALSE(PixelNear(img, WIDTH / 2, HEIGHT - 1 - int(up.y), {0, 0, 0, 1}));
    // Indices past the vertex array are dropped instead of read.
    mesh.SetTriangles({0, 1, 2, 0, 2, 99});
    Frames(1);
    EXPECT_EQ(engine->System<RenderSystem>().LastFrameStats().triangles, 1);
}

TEST_F(RenderSceneTests, DynamicTextureOnAMeshUpdatesEveryFrame) {
    // A video-like texture drawn by a mesh: new pixels each frame show on the next one.
    auto tex = Texture2D::Create(4, 4);
    Object& o = engine->CreateObject("Screen");
    auto& filter = o.AddComponent<MeshFilter>();
    auto& mr = o.AddComponent<MeshRenderer>();
    mr.SetSharedMaterial(SharedMaterialFor("Sprites/Default", tex));
    EXPECT_EQ(SharedMaterialFor("Sprites/Default", tex), mr.SharedMaterial()) << "one material per texture";
    Mesh& mesh = filter.GetMesh();
    mesh.SetVertices({{-3, -2, 0}, {3, -2, 0}, {3, 2, 0}, {-3, 2, 0}});
    mesh.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    MakeCamera("Cam");
    std::vector<uint8_t> pixels(4 * 4 * 4);
    for (Color c : {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}}) {
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = uint8_t(c.r * 255);
            pixels[i + 1] = uint8_t(c.g * 255);
            pixels[i + 2] = uint8_t(c.b * 255);
            pixels[i + 3] = 255;
        }
        tex->Update(pixels.data(), 4, 4);
        Frames(1);
        EXPECT_TRUE(PixelNear(Screen(), WIDTH / 2, HEIGHT / 2, c));
    }
    // A region update touches only its corner: the top-left texel of the image is the mesh's top-left.
    tex->UpdateRegion(0, 0, Bitmap(2, 2, {0, 1, 0, 1}));
    Frames(1);
    Camera* cam = engine->FindByName("Cam")->GetComponent<Camera>();
    Vec3 tl = cam->WorldToScreenPoint({-2.5f, 1.5f, 0}), br = cam->WorldToScreenPoint({2.5f, -1.5f, 0});
    Bitmap img = Screen();
    EXPECT_TRUE(PixelNear(img, int(tl.x), HEIGHT - 1 - int(tl.y), {0, 1, 0, 1}));
    EXPECT_TRUE(PixelNear(img, int(br.x), HEIGHT - 1 - int(br.y), {0, 0, 1, 1}));
}

TEST_F(RenderSceneTests, ShippedShadersCompile) {
    // Every shader asset compiles and links on this context (a broken one would draw nothing in the game).
    int count = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(std::string(LW_SOURCE_ASSETS) + "/shaders")) {
        if (e.path().extension() != ".shader") continue;
        std::string name = std::filesystem::relative(e.path(), std::string(LW_SOURCE_ASSETS) + "/shaders")
                               .replace_extension()
                               .string();
        auto shader = Shader::Find(name);
        ASSERT_TRUE(shader) << name;
        auto m = std::make_shared<Material>(shader);
        SpriteRenderer& q = MakeQuad("Q", {1, 1, 1, 1}, {0, 0, 0});
        q.SetSharedMaterial(m);
        log->Clear();
        Frames(1);
        EXPECT_FALSE(log->Contains("[Shader::Compile]")) << name;
        engine->DestroyImmediate(q.GetObject());
        ++count;
    }
    EXPECT_GE(count, 5);
}

TEST_F(RenderSceneTests, MissingShaderDrawsWithTheDefaultAndIsReportedOnce) {
    AtlasSprite("red");
    Scene& scene = engine->CreateScene("Data");
    SceneLoader loader(scene, "inline");
    loader.Build(nlohmann::json::parse(R"({"name": "Rock", "components": [{"type": "SpriteRenderer",
        "fields": {"sprite": "test/red", "shader": "Nowhere/Missing"}}]})"),
                 nullptr);
    engine->ActivateScene(scene);
    MakeCamera("Cam");
    Frames(3);
    EXPECT_TRUE(PixelNear(Screen(), WIDTH / 2, HEIGHT / 2, {1, 0, 0, 1}));
    EXPECT_EQ(log->Count("No shader named Nowhere/Missing"), 1u);
}

TEST_F(RenderSceneTests, SpritePivotFlipAndTint) {
    auto sprite = AtlasSprite("white");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->Size().x, 1.0f);
    // A 4 x 1 sprite made of the red and green cells, pivot on its left edge.
    auto red = AtlasSprite("red");
    auto two = std::make_shared<Sprite>(*red);
    two->uv.z = AtlasSprite("green")->uv.z;
    two->pixelSize = {32, 16};
    two->pivot = {0, 0.5f};
    Object& o = engine->CreateObject("Two");
    o.GetTransform().SetLocalScale({2, 2, 1});
    auto& sr = o.AddComponent<SpriteRenderer>();
    sr.SetSprite(two);
    Camera& cam = MakeCamera("Cam");
    auto at = [&](float x) {
        Vec3 s = cam.WorldToScreenPoint({x, 0, 0});
        return std::pair{int(s.x), HEIGHT - 1 - int(s.y)};
    };
    Frames(1);
    Bitmap img = Screen();
    EXPECT_TRUE(PixelNear(img, at(-0.5f).first, at(-0.5f).second, {0, 0, 0, 1})) << "nothing left of the pivot";
    EXPECT_TRUE(PixelNear(img, at(1).first, at(1).second, {1, 0, 0, 1}));
    EXPECT_TRUE(PixelNear(img, at(3).first, at(3).second, {0, 1, 0, 1}));
    sr.flipX = true;
    sr.color = {1, 1, 1, 0.5f};
    Frames(1);
    img = Screen();
    EXPECT_TRUE(PixelNear(img, at(1).first, at(1).second, {0, 0.5f, 0, 1}));
    EXPECT_TRUE(PixelNear(img, at(3).first, at(3).second, {0.5f, 0, 0, 1}));
}

TEST_F(RenderSceneTests, AtlasLoadingSkipsBadEntriesAndReportsUnknownSprites) {
    Bitmap img(8, 8, {1, 1, 1, 1});
    img.SavePng(tempDir + "/art/bad.png");
    std::ofstream(tempDir + "/art/bad.json") << R"({"image": "bad.png", "pixelsPerUnit": 8, "sprites": [
        {"name": "ok", "rect": [0, 0, 4, 4], "pivot": [0, 1]},
        {"name": "outside", "rect": [6, 6, 4, 4]},
        {"name": "broken", "rect": "no"},
        {"name": "ppu", "rect": [4, 4, 4, 4], "pixelsPerUnit": 2, "border": [1, 1, 1, 1]}]})";
    auto atlas = SpriteAtlas::Load("bad");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Sprites().size(), 2u);
    auto ok = Sprite::Find("bad/ok");
    ASSERT_TRUE(ok);
    EXPECT_FLOAT_EQ(ok->Size().x, 0.5f);
    EXPECT_FLOAT_EQ(ok->pivot.y, 1.0f);
    // Top-left rect maps to the top of the GL texture.
    EXPECT_FLOAT_EQ(ok->uv.y, 0.5f);
    EXPECT_FLOAT_EQ(ok->uv.w, 1.0f);
    auto ppu = Sprite::Find("bad/ppu");
    ASSERT_TRUE(ppu);
    EXPECT_FLOAT_EQ(ppu->Size().x, 2.0f);
    EXPECT_TRUE(ppu->HasBorder());
    EXPECT_EQ(Sprite::Find("bad/outside"), nullptr);
    EXPECT_EQ(Sprite::Find("missing/sprite"), nullptr);
    EXPECT_EQ(Sprite::Find("noslash"), nullptr);
    EXPECT_TRUE(log->Contains("Bad sprite reference noslash"));
}

TEST_F(RenderSceneTests, ASpriteDrawnAlongItsCellGridLooksTheSameAsOneQuad) {
    // 64x32 texels: clear on the left, opaque in the middle, half-transparent on the right; 8x4 cells of 8.
    Bitmap art(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 64; ++x) art.SetPixel(x, y, x < 48 ? Color{0.9f, 0.6f, 0.2f, 1} : Color{0.2f, 0.8f, 0.4f, 0.4f});
    auto plain = Sprite::FromTexture(Texture2D::Create(art), 8);
    auto cut = std::make_shared<Sprite>(*plain);
    cut->cellColumns = 8;
    cut->cellRows = 4;
    // Column 1 reaches the opaque texel at x 16, column 2 the clear one at x 15, column 5 the soft one at x 48.
    for (int r = 0; r < 4; ++r) cut->cells += ".bboobbb";
    MakeCamera("Cam");
    MakeQuad("Behind", {0.1f, 0.2f, 0.7f, 1}, {0, 0, 1}, 12);
    Object& o = engine->CreateObject("Panel");
    o.GetTransform().SetPosition({0.3f, -0.2f, 0});
    o.GetTransform().SetRotation({0, 0, 7});
    auto& sr = o.AddComponent<SpriteRenderer>();
    for (bool flip : {false, true}) {
        sr.flipX = flip;
        sr.SetSprite(plain);
        Frames(1);
        const Bitmap quad = Screen();
        sr.SetSprite(cut);
        Frames(1);
        // The outline is cut into as many segments as it has cells, whose ends round by a hair: a pixel centre
        // right on the outline may fall the other way, a few pixels at most.
        const GoldenResult same = CompareImages(Screen(), quad, 1, 1e-4);
        EXPECT_TRUE(same.matches) << (flip ? "mirrored: " : "") << same.message;
        EXPECT_EQ(engine->System<RenderSystem>().LastFrameStats().drawCalls, 3) << "behind, blended cells, opaque cells";
    }
    sr.color.a = 0.5f; // a faded sprite blends everything it draws
    Frames(1);
    EXPECT_EQ(engine->System<RenderSystem>().LastFrameStats().drawCalls, 2);
}

} // namespace
} // namespace lw::test
