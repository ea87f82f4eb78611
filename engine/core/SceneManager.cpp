/*
 * Runs scene loads and unloads as a queue of operations, each a small state machine that Step
 * moves forward. A load goes from reading the file through building objects in batches to
 * activation, and an unload has a single stage of its own. Update steps each pending operation
 * once per frame, while LoadScene drives one operation to its end within the call. The _ops and
 * _modes vectors run in parallel, so an insert or erase in one must be matched at the same index
 * in the other.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/Resources.h"

namespace lw {

using json = nlohmann::json;

SceneManager::SceneManager(Engine& engine) : _engine(engine) {}
SceneManager::~SceneManager() = default;

// Keeps the text after the last slash: "Levels/04_Home" gives "04_Home", and a name without a
// slash is returned whole.
static std::string BaseName(std::string_view nameOrPath) {
    std::string n(nameOrPath);
    if (auto s = n.rfind('/'); s != std::string::npos) n = n.substr(s + 1);
    return n;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view nameOrPath, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->_name = BaseName(nameOrPath);
    op->_file = Resources::FindScene(nameOrPath);
    // An empty _file does not fail the operation here. Step fails it in the Read stage, so the
    // caller has the operation in hand and can subscribe to completed first.
    if (op->_file.empty()) Log::Error("[SceneManager] Scene not found: {0}", std::string(nameOrPath));
    op->_building = std::make_unique<Scene>(op->_name, std::string(nameOrPath));
    _ops.push_back(op);
    _modes.push_back(mode);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    op->_unload = true;
    op->_stage = AsyncOperation::Stage::Unload;
    op->_scene = &scene;
    op->_name = scene.Name();
    // From here GetSceneByName skips the scene, so a second unload by name reports it as not
    // loaded.
    scene._unloading = true;
    _ops.push_back(op);
    // Only keeps the two vectors the same length; the Unload stage does not use the mode.
    _modes.push_back(LoadSceneMode::Additive);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (Scene* s = GetSceneByName(name)) return UnloadSceneAsync(*s);
    Log::Error("[SceneManager] Cannot unload {0}: it is not loaded", std::string(name));
    // This operation is returned already done and never enters the queue, so completed is not
    // raised for it. Callers have to check IsDone or Failed.
    auto op = std::make_shared<AsyncOperation>();
    op->_done = true;
    op->_failed = true;
    op->_progress = 1;
    return op;
}

Scene* SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    auto op = LoadSceneAsync(nameOrPath, mode);
    // Run this operation alone to completion; others keep their place.
    auto it = std::find(_ops.begin(), _ops.end(), op);
    size_t index = static_cast<size_t>(it - _ops.begin());
    _ops.erase(it);
    _modes.erase(_modes.begin() + static_cast<std::ptrdiff_t>(index));
    // The operation moves to the front with its mode, because Step looks the mode up by the
    // operation's position in _ops.
    _modes.insert(_modes.begin(), mode);
    _ops.insert(_ops.begin(), op);
    while (!op->IsDone()) {
        if (!Step(*op)) continue;
    }
    _ops.erase(_ops.begin());
    _modes.erase(_modes.begin());
    return op->Failed() ? nullptr : op->GetScene();
}

void SceneManager::Finish(AsyncOperation& op, bool failed) {
    op._failed = failed;
    op._done = true;
    op._progress = 1;
    op._stage = AsyncOperation::Stage::Done;
    op._loader.reset();
    // Raised last, so handlers see the final state. The operation is still queued at this point,
    // so Busy is still true inside a handler.
    op.completed.Raise(op);
}

bool SceneManager::Step(AsyncOperation& op) {
    using Stage = AsyncOperation::Stage;
    size_t index = 0;
    for (; index < _ops.size(); ++index)
        if (_ops[index].get() == &op) break;
    LoadSceneMode mode = index < _modes.size() ? _modes[index] : LoadSceneMode::Additive;
    switch (op._stage) {
    case Stage::Read: {
        if (op._file.empty()) {
            Finish(op, true);
            return true;
        }
        std::ifstream in(op._file, std::ios::binary);
        // With exceptions turned off, a syntax error or an unreadable file gives a discarded
        // value, which the next check catches.
        auto parsed = json::parse(in, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            Log::Error("[SceneManager] Malformed scene file {0}", op._file);
            Finish(op, true);
            return true;
        }
        op._data = std::make_shared<const json>(std::move(parsed));
        for (const DataHooks& h : Hooks())
            if (h.read) h.read(*op._data);
        op._loader = std::make_unique<SceneLoader>(*op._building, op._name);
        op._stage = Stage::Build;
        op._progress = 0.1f;
        return false;
    }
    case Stage::Build: {
        const json& d = *op._data;
        auto objs = d.find("objects");
        size_t total = (objs != d.end() && objs->is_array()) ? objs->size() : 0;
        if (objs != d.end() && !objs->is_array())
            Log::Error("[SceneLoader] {0}: 'objects' must be an array", op._name);
        size_t built = 0;
        // _nextEntry carries over between steps, so each call resumes where the last one stopped.
        // With 200 entries the steps end at 64, 128, 192 and 200. Only top-level entries count
        // towards the limit; an entry's children are built along with it.
        while (op._nextEntry < total && built < OBJECTS_PER_FRAME) {
            op._loader->Build((*objs)[op._nextEntry++], nullptr);
            ++built;
        }
        // Building covers progress 0.1 to 0.9: 64 of 200 entries gives 0.1 + 0.8 * 0.32 = 0.356.
        // An empty scene uses 1 to avoid dividing by zero.
        op._progress = 0.1f + 0.8f * (total ? static_cast<float>(op._nextEntry) / static_cast<float>(total) : 1.0f);
        if (op._nextEntry >= total) {
            // Waits for the last entry, since a reference may name an object that appears later in
            // the file.
            op._loader->ResolveReferences();
            op._stage = Stage::Ready;
            op._progress = 0.9f;
        }
        return false;
    }
    case Stage::Ready:
        if (!op.allowSceneActivation) return false;
        op._stage = Stage::Activate;
        [[fallthrough]];
    case Stage::Activate: {
        // Old scenes are unloaded only now, so they stay in place while the new one builds, and a
        // load that fails in the Read stage leaves them untouched.
        if (mode == LoadSceneMode::Single) {
            for (auto& s : _scenes) _engine.UnloadSceneNow(*s);
            _scenes.clear();
            _active = nullptr;
        }
        Scene& scene = AddScene(std::move(op._building));
        op._scene = &scene;
        _active = &scene;
        _engine.ActivateScene(scene);
        for (const DataHooks& h : Hooks())
            if (h.activated) h.activated();
        Finish(op, false);
        return true;
    }
    case Stage::Unload: {
        Scene* s = op._scene;
        // Cleared before the scene is freed, so completed handlers get null from GetScene rather
        // than a dangling pointer.
        op._scene = nullptr;
        if (s) {
            _engine.UnloadSceneNow(*s);
            RemoveScene(*s);
        }
        Finish(op, false);
        return true;
    }
    case Stage::Done: return true;
    }
    return true;
}

void SceneManager::Update() {
    // Each pending operation advances one stage per frame; finished ones leave the queue.
    std::vector<std::shared_ptr<AsyncOperation>> ops = _ops;
    // Iterates over a copy because a step can run callbacks that queue more operations; those wait
    // for the next Update.
    for (auto& op : ops) {
        if (op->IsDone()) continue;
        Step(*op);
    }
    for (size_t i = 0; i < _ops.size();) {
        if (_ops[i]->IsDone()) {
            _ops.erase(_ops.begin() + static_cast<std::ptrdiff_t>(i));
            _modes.erase(_modes.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

Scene& SceneManager::AddScene(std::unique_ptr<Scene> scene) {
    Scene& ref = *scene;
    _scenes.push_back(std::move(scene));
    return ref;
}

// The scene is destroyed here, so the reference is dead afterwards. If it was the active scene,
// the most recently added remaining one takes over.
void SceneManager::RemoveScene(Scene& scene) {
    if (_active == &scene) _active = nullptr;
    std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    if (!_active && !_scenes.empty()) _active = _scenes.back().get();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes)
        if (s->IsLoaded()) out.push_back(s.get());
    return out;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : _scenes)
        if (s->Name() == name && !s->_unloading) return s.get();
    return nullptr;
}

Scene* SceneManager::ActiveScene() const {
    if (_active) return _active;
    return _scenes.empty() ? nullptr : _scenes.back().get();
}

} // namespace lw
