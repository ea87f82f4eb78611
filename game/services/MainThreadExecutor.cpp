/*
 * Collects actions from other threads in a locked list, runs them from the component's frame
 * update, and creates the object that carries that component.
 */
#include "game/services/MainThreadExecutor.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

namespace lw {

LW_REGISTER_COMPONENT(MainThreadExecutor);

void MainThreadQueue::ExecuteOnMainThread(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(_lock);
    _mainThreadQueue.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> pending;
    {
        std::lock_guard<std::mutex> lock(_lock);
        if (_mainThreadQueue.empty()) return;
        pending.swap(_mainThreadQueue);
    }
    // Both handlers sit inside the loop: pending is a local list, so an exception that left it
    // would lose the actions still waiting behind the failed one.
    for (auto& action : pending) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error("[MainThreadExecutor::Update] A queued action failed: \"{0}\"", std::string(e.what()));
        } catch (...) {
            Log::Error("[MainThreadExecutor::Update] A queued action failed: \"{0}\"", std::string("unknown error"));
        }
    }
}

// Each call adds a new object with its own queue and does not look for an existing one, so the
// caller should keep the result.
MainThreadExecutor& MainThreadExecutor::Create() {
    Engine& engine = Engine::Get();
    // The boot scene stays loaded for the whole run; without it (a scene run alone) a scene of its own.
    Scene* scene = engine.Scenes().GetSceneByName("01_Init");
    if (!scene) scene = engine.Scenes().GetSceneByName("MainThreadExecutor");
    if (!scene) scene = &engine.CreateScene("MainThreadExecutor");
    Object& o = engine.CreateObject("MainThreadExecutor", nullptr, scene);
    return o.AddComponent<MainThreadExecutor>();
}

} // namespace lw
