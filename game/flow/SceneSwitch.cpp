#include "game/flow/SceneSwitch.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Resources.h"
#include "game/core/GameContext.h"
#include "game/flow/SceneNames.h"
#include "game/state/UIState.h"

namespace lw {

std::string SceneSwitch::BaseName(const std::string& nameOrPath) {
    auto slash = nameOrPath.rfind('/');
    return slash == std::string::npos ? nameOrPath : nameOrPath.substr(slash + 1);
}

static bool IsPermanent(const Scene& s) {
    return s.Name() == SceneNames::Init || s.Name() == SceneNames::PERSISTENT_UI;
}

Scene* SceneSwitch::ContentScene() {
    auto loaded = Engine::Get().Scenes().LoadedScenes();
    if (loaded.empty() || IsPermanent(*loaded.back())) return nullptr;
    return loaded.back();
}

static void LoadTarget(GameContext* ctx, std::shared_ptr<SceneSwitchDef> def) {
    // Assets of the old scene stay cached until the new one is up: what both use (shared atlases, sounds) is
    // not read again; the rest is released once the target has loaded.
    auto load = Engine::Get().Scenes().LoadSceneAsync(def->target, LoadSceneMode::Additive);
    load->completed.Subscribe([ctx, def](AsyncOperation& op) {
        if (GameContext::Current() != ctx) return;
        if (op.Failed()) Log::Error("[SceneSwitch] Failed to load scene={0}", def->target);
        Resources::UnloadUnusedAssets();
        if (def->afterLoad) def->afterLoad();
        // The cover comes down even after a failed load: the player is never left behind it.
        ctx->Dispatch(EventId::UI_TRANSITION_HIDE);
    });
}

void SceneSwitch::Run(GameContext& context, SceneSwitchDef definition) {
    auto def = std::make_shared<SceneSwitchDef>(std::move(definition));
    GameContext* ctx = &context;
    context.injector.Get<UIState>().continueAction = [ctx, def] {
        if (GameContext::Current() != ctx) return;
        if (def->beforeUnload) def->beforeUnload();
        SceneManager& scenes = Engine::Get().Scenes();
        Scene* unload = nullptr;
        if (def->unload) {
            unload = scenes.GetSceneByName(BaseName(*def->unload));
            if (unload && IsPermanent(*unload)) unload = nullptr;
        } else {
            unload = ContentScene();
        }
        if (def->onUnloadStart) def->onUnloadStart(unload);
        if (!unload) {
            LoadTarget(ctx, def);
            return;
        }
        auto op = scenes.UnloadSceneAsync(*unload);
        op->completed.Subscribe([ctx, def](AsyncOperation&) {
            if (GameContext::Current() == ctx) LoadTarget(ctx, def);
        });
    };
    context.Dispatch(EventId::UI_TRANSITION_SHOW);
}

} // namespace lw
