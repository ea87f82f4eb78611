#pragma once
// A headless engine with a private preference file and a fresh process-wide registry per test, plus helpers
// to start the application context or boot the real scenes.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/GameContext.h"
#include "game/core/GameRoot.h"
#include "game/core/Singleton.h"
#include "game/flow/SceneSwitch.h"
#include "game/services/CrossPromotionPopup.h"
#include "game/state/BackButtonServiceComponent.h"
#include "game/state/Language.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {

class AppFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("lw-appcore-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir);
        PreferenceStore::SetDefaultPath((dir / "prefs.db").string());
        SetDataDirectory(dir / "data");
        // The cross-promotion refresh stays on the machine: a closed loopback port answers at once.
        CrossPromotionPopup::runServer = "http://127.0.0.1:9";
        ResetProcessState();
        DeviceLanguage::SetOverride("en");
        BackButtonServiceComponent::SetKeySource([this] { return backKey; });
        LinkOpener::SetHandler([this](const std::string& url) { openedLinks.push_back(url); });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResetProcessState();
        DeviceLanguage::SetOverride("");
        BackButtonServiceComponent::SetKeySource(nullptr);
        LinkOpener::SetHandler(nullptr);
        PreferenceStore::SetDefaultPath("");
        PreferenceStore::ResetDefault();
        SetDataDirectory({});
        CrossPromotionPopup::runServer.clear();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void ResetProcessState() {
        CrossPromotionPopup::ResetService();
        Singleton::Clear();
        Language::languageKeys.clear();
        Language::OnLanguageChanged.Clear();
    }

    /// Starts the context the way the boot scene does, on a code-made "01_Init" scene.
    GameContext& StartContext() {
        Scene& s = NewScene("01_Init");
        Object& o = engine->CreateObject("GameRoot", nullptr, &s);
        root = &o.AddComponent<GameRoot>();
        return *root->Context();
    }

    /// Loads the real boot scene and runs frames until the home scene is up and nothing is loading.
    void BootToHome() {
        engine->Scenes().LoadScene("01_Init");
        ASSERT_TRUE(RunUntil([&] {
            return LoadedNames() == std::vector<std::string>{"01_Init", "02_PersistentUI", "04_Home"};
        })) << Joined();
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done() && !engine->Scenes().Busy()) return true;
            engine->Frame(1.0 / 60.0);
        }
        return done();
    }

    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> names;
        for (Scene* s : engine->Scenes().LoadedScenes())
            names.push_back(s->Name());
        return names;
    }
    std::string Joined() const {
        std::string out;
        for (auto& n : LoadedNames())
            out += n + " ";
        return out;
    }

    GameContext& Context() { return *GameContext::Current(); }
    template <class T> T& Get() { return GameContext::Current()->injector.Get<T>(); }

    /// Index of the first captured line containing text, or -1.
    int LineOf(std::string_view text) const {
        auto lines = log->Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    std::filesystem::path dir;
    GameRoot* root = nullptr;
    bool backKey = false;
    std::vector<std::string> openedLinks;
};

} // namespace lw::test
