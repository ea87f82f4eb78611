// Render and UI components from scene data: fields by name, sprite references, enums, nested records and
// references, and copies made by Instantiate.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/SceneLoader.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Loads components from JSON written inside the tests and checks that the values arrive in the
// live objects. SetUp puts a small sprite atlas into a temporary directory and makes it a resource
// root, so references in the data resolve to real files. Load() then takes the text through
// building, reference resolving and scene activation, after which the tests look objects up by
// name and read their components. Files a scene refers to must exist before Load() is called.
// TearDown empties the resource cache and removes the directory last.
class RenderSceneDataTests : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id keeps test programs running at the same time out of each other's files.
        dir = (std::filesystem::temp_directory_path() / ("lw_scene_data_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(dir + "/art");
        Bitmap(8, 8, {1, 1, 1, 1}).SavePng(dir + "/art/props.png");
        // The sprite's own name contains a slash: in "props/rock/big" the part before the first
        // slash names the atlas and "rock/big" the sprite. The temporary stream closes at the end
        // of the statement, so the file is complete before anything reads it.
        std::ofstream(dir + "/art/props.json")
            << R"({"image": "props.png", "pixelsPerUnit": 8, "sprites": [{"name": "rock/big", "rect": [0, 0, 8, 8]}]})";
        // The temporary directory has to be among the roots, or neither the atlas nor the
        // materials written by the tests would be found.
        Resources::SetRoots({dir, LW_TEST_DATA, LW_SOURCE_ASSETS});
    }
    void TearDown() override {
        // Tests in one process reuse the same path, so a cached asset could otherwise stand in for
        // a file that the next test writes anew.
        Resources::ClearCache();
        EngineFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Builds a scene from text and returns its root object. References are resolved only after the
    // whole tree is built, since an id may belong to an object that comes later in the text, and
    // the scene is activated once they are in place. The error check covers both steps; it does
    // not end the function, because a fatal gtest assertion cannot be used where a value is
    // returned. Malformed JSON makes parse throw, which fails the test.
    Object* Load(const char* text) {
        Scene& scene = NewScene();
        SceneLoader loader(scene, "inline");
        Object* root = loader.Build(nlohmann::json::parse(text), nullptr);
        loader.ResolveReferences();
        engine->ActivateScene(scene);
        EXPECT_EQ(loader.ErrorCount(), 0);
        return root;
    }
    std::string dir;
};

TEST_F(RenderSceneDataTests, WorldComponentsLoadTheirFields) {
    Object* root = Load(R"({"name": "Level", "children": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
         "fieldOfView": 40, "farClipPlane": 30, "depth": 3, "cullingMask": 5, "clearFlags": "Depth",
         "backgroundColor": [0.1, 0.2, 0.3, 1], "rect": [0, 0, 0.5, 1]}}]},
      {"name": "Rock", "components": [{"type": "SpriteRenderer", "fields": {
         "sprite": "props/rock/big", "color": [1, 0.5, 0.5, 1], "flipX": true,
         "sortingLayerName": "Foreground", "sortingOrder": 4}}]},
      {"name": "Dust", "components": [{"type": "ParticleSystem", "fields": {
         "looping": false, "rateOverTime": 3, "shape": "Box", "boxSize": [2, 1, 0],
         "bursts": [{"time": 0.5, "count": 12}], "simulationSpace": "World",
         "colorOverLifetimeEnabled": true, "colorOverLifetime": {"keys": [{"time": 0, "color": [1, 1, 1, 1]},
         {"time": 1, "color": [1, 1, 1, 0]}]}}}]},
      {"name": "Sign", "components": [{"type": "TextMesh", "fields": {"text": "Hello", "anchor": "LowerRight",
         "fontStyle": "Bold", "characterSize": 0.5}}]}]})");
    ASSERT_TRUE(root);
    auto* cam = engine->FindByName("Main Camera")->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 30);
    EXPECT_EQ(cam->cullingMask, 5u);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    // The rect is x, y, width, height, so z holds the width of 0.5.
    EXPECT_FLOAT_EQ(cam->rect.z, 0.5f);
    EXPECT_EQ(Camera::Main(), cam);
    auto* sr = engine->FindByName("Rock")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sr && sr->GetSprite());
    // The sprite keeps its name without the atlas part of the reference.
    EXPECT_EQ(sr->GetSprite()->name, "rock/big");
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->SortingLayerName(), "Foreground");
    // This is the place of the "Foreground" layer among the layers, a different number from
    // sortingOrder, which the data sets to 4.
    EXPECT_EQ(sr->SortingLayerOrder(), 3);
    EXPECT_EQ(sr->sortingOrder, 4);
    auto* ps = engine->FindByName("Dust")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->shape, ParticleShape::Box);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 12);
    EXPECT_EQ(ps->colorOverLifetime.keys.size(), 2u);
    auto* tm = engine->FindByName("Sign")->GetComponent<TextMesh>();
    EXPECT_EQ(tm->anchor, TextAnchor::LowerRight);
    // The data calls this field "fontStyle" while the member is named style, so the name in scene
    // data need not match the one in C++.
    EXPECT_EQ(tm->style, FontStyle::Bold);

    // A copy keeps the sprite, colours and settings.
    Object* copy = engine->Instantiate(*engine->FindByName("Rock"));
    ASSERT_TRUE(copy);
    auto* sr2 = copy->GetComponent<SpriteRenderer>();
    // Both renderers point at the same sprite object; the copy does not load or duplicate it.
    EXPECT_EQ(sr2->GetSprite(), sr->GetSprite());
    EXPECT_EQ(sr2->color, sr->color);
    EXPECT_EQ(sr2->SortingLayerOrder(), 3);
}

TEST_F(RenderSceneDataTests, MaterialAssetsFromSceneData) {
    // An output stream does not create directories, so the nested one must be there before the
    // file is opened.
    std::filesystem::create_directories(dir + "/materials/Level");
    // The asset mixes good entries with one bad one: "_Broken" has text where a number belongs,
    // and the colour leaves out its alpha.
    std::ofstream(dir + "/materials/Level/WispLight.json") << R"({"shader": "Sprites/Default", "renderQueue": 3100,
        "keywords": ["SOFT"], "floats": {"_LightStrength": 0.75, "_Broken": "x"},
        "colors": {"_Color": [1, 0.5, 0.25]}, "textures": {"_MainTex": "props/rock/big"}})";
    std::ofstream(dir + "/materials/NoShader.json") << R"({"floats": {}})";
    Load(R"({"name": "Wisp", "children": [
      {"name": "Light", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "fields": {"material": "Level/WispLight"}}]},
      {"name": "Light2", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "fields": {"material": "Level/WispLight"}}]}]})");
    auto* a = engine->FindByName("Light")->GetComponent<MeshRenderer>();
    auto* b = engine->FindByName("Light2")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a->SharedMaterial());
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial()) << "one shared material, so they batch";
    const Material& m = *a->SharedMaterial();
    EXPECT_FLOAT_EQ(m.GetFloat("_LightStrength"), 0.75f);
    // The three numbers in the file are completed with an alpha of 1.
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(m.renderQueue, 3100);
    EXPECT_TRUE(m.IsKeywordEnabled("SOFT"));
    EXPECT_TRUE(m.MainTexture());
    // A bad value is logged and skipped while the rest of the material loads. It does not count as
    // a loader error either, as Load() has already checked for none.
    EXPECT_TRUE(log->Contains("bad value for _Broken"));
    // A per-renderer copy leaves the shared one alone; a copy of the object shares the asset again.
    a->GetMaterial()->SetFloat("_LightStrength", 0.1f);
    // GetMaterial() gave the first renderer a material of its own, so the 0.1 written there does
    // not reach the second, which still reads 0.75.
    EXPECT_FLOAT_EQ(b->SharedMaterial()->GetFloat("_LightStrength"), 0.75f);
    // Light2 is the one copied because it still uses the shared asset; Light has had its own
    // material since the lines above.
    Object* copy = engine->Instantiate(*engine->FindByName("Light2"));
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->SharedMaterial(), b->SharedMaterial());
    // A file without a shader gives null just as a file that does not exist.
    EXPECT_EQ(Material::Load("NoShader"), nullptr);
    EXPECT_EQ(Material::Load("Missing"), nullptr);
}

TEST_F(RenderSceneDataTests, UiComponentsAndTheirReferences) {
    // Ids in the data link components: 11 is the ToggleGroup itself, not its object, which is 10,
    // and 21 is the Image beside the Toggle. The Button names no graphic at all.
    Load(
        R"({"name": "Settings", "components": [{"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortOrder": 7}}],
      "children": [
      {"name": "Group", "id": 10, "components": [{"type": "ToggleGroup", "id": 11}]},
      {"name": "Easy", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1],
          "sizeDelta": [300, 80]}}, {"type": "Image", "id": 21, "fields": {"sprite": "props/rock/big", "type": "Sliced"}},
          {"type": "Toggle", "fields": {"isOn": true, "group": 11, "graphic": 21}}]},
      {"name": "Close", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "fields": {"interactable": false, "pressedColor": [0.5, 0.5, 0.5, 1]}}]},
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Einfach",
          "language": "de", "fontSize": 48, "alignment": "MiddleCenter"}}]}]})");
    auto* toggle = engine->FindByName("Easy")->GetComponent<Toggle>();
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->IsOn());
    // Resolving id 11 gives the very component on the "Group" object, not a copy of it.
    EXPECT_EQ(toggle->Group(), engine->FindByName("Group")->GetComponent<ToggleGroup>());
    EXPECT_EQ(toggle->graphic.Get(), engine->FindByName("Easy")->GetComponent<Image>());
    EXPECT_EQ(engine->FindByName("Easy")->GetComponent<Image>()->type, ImageType::Sliced);
    EXPECT_EQ(engine->FindByName("Easy")->GetComponent<RectTransform>()->sizeDelta, Vec2(300, 80));
    auto* button = engine->FindByName("Close")->GetComponent<Button>();
    EXPECT_FALSE(button->interactable);
    // With no graphic in the data, the button ends up with the Image on its own object as its
    // target.
    EXPECT_EQ(button->targetGraphic.Get(), engine->FindByName("Close")->GetComponent<Image>());
    auto* text = engine->FindByName("Label")->GetComponent<Text>();
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(text->fontSize, 48);
}

} // namespace
} // namespace lw::test
