// Every translated label of every screen fits its box in every language: the shipped scenes are loaded, laid
// out at 1280x720 and each label is set in each of the 13 languages; a text that still spills out of its
// rectangle after shrinking to its smallest size fails with the scene, the object and the language. A small
// fixture shows that shrinking itself works and that an unfittable text is caught.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/state/Language.h"
#include "game/state/TextIDHelper.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

namespace fs = std::filesystem;

constexpr int SCREEN_W = 1280, SCREEN_H = 720;

void LoadAllLanguages() {
    auto table = Resources::LoadJson("locale/translations");
    ASSERT_TRUE(table && table->is_array());
    for (const std::string& code : Language::supportedLanguages) {
        std::map<std::string, std::string> values;
        for (const auto& entry : *table) {
            if (!entry.is_object() || !entry.contains("id")) continue;
            auto it = entry.find(code);
            auto en = entry.find("en");
            if (it != entry.end() && it->is_string())
                values[entry["id"].get<std::string>()] = it->get<std::string>();
            else if (en != entry.end() && en->is_string())
                values[entry["id"].get<std::string>()] = en->get<std::string>();
        }
        Language::Instance().InjectLanguage(code, std::move(values));
    }
}

/// The scene files a player meets: the game flow's screens (checked in and generated).
std::vector<std::string> ScreenScenes() {
    std::set<std::string> names;
    for (const char* root : {LW_SOURCE_ASSETS, LW_BUILD_ASSETS}) {
        std::error_code ec;
        for (auto& e : fs::directory_iterator(fs::path(root) / "scenes" / "Gameflow", ec))
            // The boot scene starts the whole game rather than showing a screen.
            if (e.path().extension() == ".json" && e.path().stem() != "01_Init") names.insert(e.path().stem().string());
    }
    return {names.begin(), names.end()};
}

class TextFitTest : public EngineFixture {
protected:
    float ScaleOf(const Text& text) {
        const Canvas* canvas = text.GetObject().GetComponentInParent<Canvas>();
        return canvas ? canvas->ScaleFactor(SCREEN_W, SCREEN_H) : 1.0f;
    }
};

TEST_F(TextFitTest, ShrinksALongTextIntoItsBoxAndReportsOneThatCannotFit) {
    Scene& scene = NewScene();
    Object& canvas = engine->CreateObject("Canvas", nullptr, &scene);
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    Object& label = engine->CreateObject("Label", &canvas.GetTransform(), &scene);
    auto& rect = label.AddComponent<RectTransform>();
    rect.sizeDelta = {300, 80};
    auto& text = label.AddComponent<Text>();
    text.fontSize = 60;
    text.minFontSize = 12;
    text.text = "Donaudampfschifffahrtsgesellschaft";
    engine->System<UISystem>().Refresh();
    text.Layout(1.0f);
    EXPECT_FALSE(text.Overflowing());
    EXPECT_LT(text.LaidFontSize(), 60.0f);
    EXPECT_LE(text.PreferredSize().x, 300.5f);

    // No shrinking allowed: the same word spills out, and says so.
    text.shrinkToFit = false;
    text.Layout(1.0f);
    EXPECT_TRUE(text.Overflowing());
    // A floor too high to reach a fit: still reported.
    text.shrinkToFit = true;
    text.minFontSize = 55;
    text.Layout(1.0f);
    EXPECT_TRUE(text.Overflowing());
    // Wrapping must not cut a word in two: a box of two lines still shrinks a word too wide for one.
    text.minFontSize = 0;
    rect.sizeDelta = {200, 160};
    text.text = "Entdecker";
    engine->System<UISystem>().Refresh();
    text.Layout(1.0f);
    EXPECT_EQ(text.Layout(1.0f).lineCount, 1);
    EXPECT_FALSE(text.Overflowing());
    // A short text keeps its size.
    text.minFontSize = 0;
    text.text = "Ok";
    text.Layout(1.0f);
    EXPECT_FLOAT_EQ(text.LaidFontSize(), 60.0f);
    EXPECT_FALSE(text.Overflowing());
}

TEST_F(TextFitTest, EveryTranslatedLabelFitsItsBoxInEveryLanguage) {
    LoadAllLanguages();
    engine->System<RenderSystem>().SetScreenSize(SCREEN_W, SCREEN_H);
    const std::string before = Language::Instance().GetCurrent();
    int checked = 0;
    for (const std::string& sceneName : ScreenScenes()) {
        // Loaded and awake, but no frame run: a stand-in screen would hand on to the next scene at once.
        Scene* scene = engine->Scenes().LoadScene(sceneName, LoadSceneMode::Single);
        ASSERT_NE(scene, nullptr) << sceneName;
        std::vector<TextIDHelper*> helpers;
        for (Object* root : scene->RootObjects()) root->GetComponentsInChildren(helpers, true);
        for (const std::string& code : Language::supportedLanguages) {
            Language::Instance().SetCurrent(code);
            for (TextIDHelper* helper : helpers) {
                helper->UpdateText();
                Text* text = helper->GetObject().GetComponentInChildren<Text>(true);
                if (!text || text->text.empty()) continue;
                // A label on a panel that opens later (the parental gate) is laid out as it will be when shown.
                for (Transform* t = &text->GetObject().GetTransform(); t; t = t->Parent())
                    if (!t->GetObject().ActiveSelf()) t->GetObject().SetActive(true);
                engine->System<UISystem>().Refresh();
                text->Layout(ScaleOf(*text));
                EXPECT_FALSE(text->Overflowing()) << sceneName << " / " << helper->GetObject().Name() << " ("
                                                  << helper->textID << ") in " << code << ": \"" << text->text << "\"";
                ++checked;
            }
        }
    }
    Language::Instance().SetCurrent(before);
    // The screens hold translated labels at all: an empty scan would prove nothing.
    EXPECT_GT(checked, 0);
    std::printf("labels checked: %d\n", checked);
}

} // namespace
} // namespace lw::test
