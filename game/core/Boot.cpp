#include "game/core/Boot.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/app/CommandLine.h"
#include "game/core/BootLevelOpener.h"
#include "game/flow/SceneNames.h"
#include "game/state/LanguageHelper.h"

namespace lw {

void BootGame(const CommandLine& commandLine) {
    if (!commandLine.lang.empty()) {
        // The device language for a first run, and the language of this run even when one is stored.
        DeviceLanguage::SetOverride(commandLine.lang);
        LanguageHelper::runLanguage = commandLine.lang;
    }
    Scene* init = Engine::Get().Scenes().LoadScene(SceneNames::Init, LoadSceneMode::Single);
    if (init && (!commandLine.level.empty() || commandLine.worldmap)) {
        Object& opener = Engine::Get().CreateObject("Level Opener", nullptr, init);
        auto& o = opener.AddComponent<BootLevelOpener>();
        o.levelId = commandLine.level;
        o.tour = commandLine.tour;
        o.worldmap = commandLine.worldmap && commandLine.level.empty();
    }
}

} // namespace lw
