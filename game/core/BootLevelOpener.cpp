/*
 * Waits, frame by frame, until the boot has reached home, then dispatches one event for the world
 * map or the requested level and destroys its own object. The level is looked up in the world
 * configuration first, then among the scene resources.
 */
#include "game/core/BootLevelOpener.h"

#include "engine/platform/Resources.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameContext.h"
#include "game/flow/SceneNames.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"

namespace lw {

LW_REGISTER_COMPONENT(BootLevelOpener);

void BootLevelOpener::Update() {
    SceneManager& scenes = Engine::Get().Scenes();
    GameContext* ctx = GameContext::Current();
    // Each unmet condition just means another try next frame; home must be present and the intro
    // gone.
    if (!ctx || scenes.Busy() || !scenes.GetSceneByName(SceneNames::Home) ||
        scenes.GetSceneByName(SceneNames::QuillIntro))
        return;
    if (worldmap) {
        ctx->Dispatch(EventId::SHOW_WORLDMAP);
        Engine::Get().Destroy(GetObject());
        return;
    }
    auto& world = ctx->injector.Get<WorldConfigService>();
    const LevelConfig* level = world.GetLevelById(levelId);
    // The id is tried first, then the same text as a path.
    if (!level) level = world.GetLevelByPath(levelId);
    // A level scene that the level list does not hold (a test level of the level tools) opens on its own.
    LevelConfig loose;
    if (!level && !Resources::FindScene(levelId).empty()) {
        loose.id = levelId;
        loose.path = levelId;
        level = &loose;
    }
    if (level) {
        // LOAD_LEVEL carries no payload here, so the chosen level is stored before the dispatch.
        ctx->injector.Get<UserState>().currentLevel = *level;
        ctx->Dispatch(EventId::LOAD_LEVEL);
    } else {
        Log::Error("[BootLevelOpener] Unknown level {0}", levelId);
    }
    // Reached for an unknown level too, so the error is logged once and not every frame.
    Engine::Get().Destroy(GetObject());
}

} // namespace lw
