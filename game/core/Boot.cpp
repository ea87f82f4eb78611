/*
 * Loads the boot scene and, when the command line names a level or the world map, leaves an object
 * in it that opens the target later.
 */
#include "game/core/Boot.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceLanguage.h"
#include "game/app/CommandLine.h"
#include "game/core/BootLevelOpener.h"
#include "game/flow/SceneNames.h"

namespace lw {

void BootGame(const CommandLine& commandLine) {
    // Set before the scene loads, so boot code that reads the language meets the override.
    if (!commandLine.lang.empty()) DeviceLanguage::SetOverride(commandLine.lang);
    Scene* init = Engine::Get().Scenes().LoadScene(SceneNames::Init, LoadSceneMode::Single);
    if (init && (!commandLine.level.empty() || commandLine.worldmap)) {
        Object& opener = Engine::Get().CreateObject("Level Opener", nullptr, init);
        auto& o = opener.AddComponent<BootLevelOpener>();
        o.levelId = commandLine.level;
        // A level wins over the world map: with both given, this is false.
        o.worldmap = commandLine.worldmap && commandLine.level.empty();
    }
}

} // namespace lw
