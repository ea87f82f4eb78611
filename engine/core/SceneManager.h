#pragma once
// SceneManager: loads scene files additively and asynchronously over frames (with progress and held
// activation), unloads them asynchronously, or loads one as the only scene. Loaded scenes are kept in load
// order; the last one loaded is the content scene and, by default, the active one for new objects.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace lw {

class Scene;
class SceneLoader;
class Engine;

enum class LoadSceneMode { Single, Additive };

/// Progress of one asynchronous load or unload.
class AsyncOperation final {
public:
    /// 0..1; a load whose activation is held stops at 0.9 until allowSceneActivation is set.
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    /// False holds a finished load back from activating.
    bool allowSceneActivation = true;
    /// The scene being loaded or unloaded (null when the scene name was unknown).
    Scene* GetScene() const { return _scene; }
    bool Failed() const { return _failed; }
    /// Raised once when the operation is done.
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    enum class Stage { Read, Build, Ready, Activate, Unload, Done };
    Stage _stage = Stage::Read;
    float _progress = 0;
    bool _done = false;
    bool _failed = false;
    bool _unload = false;
    std::string _name;
    std::string _file;
    Scene* _scene = nullptr;
    std::unique_ptr<Scene> _building;
    std::shared_ptr<const nlohmann::json> _data;
    std::unique_ptr<SceneLoader> _loader;
    size_t _nextEntry = 0;
};

class SceneManager final {
public:
    /// Objects created per frame while building a scene.
    static constexpr size_t OBJECTS_PER_FRAME = 64;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    /// Starts loading a scene by name or path; Single also unloads every other scene when it activates.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene& scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    /// Loads and activates at once (boot and tests); returns null when unknown.
    Scene* LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);

    /// Loaded (activated) scenes in load order.
    std::vector<Scene*> LoadedScenes() const;
    size_t SceneCount() const { return _scenes.size(); }
    Scene* GetSceneAt(size_t i) const { return i < _scenes.size() ? _scenes[i].get() : nullptr; }
    Scene* GetSceneByName(std::string_view name) const;
    Scene* ActiveScene() const;
    void SetActiveScene(Scene* scene) { _active = scene; }
    /// True while any load or unload is in progress.
    bool Busy() const { return !_ops.empty(); }

    /// Advances the pending operations by one frame's work (called by the engine).
    void Update();
    /// Adds a scene built by code; it is activated by the caller.
    Scene& AddScene(std::unique_ptr<Scene> scene);
    /// Removes and frees a scene whose objects are already destroyed.
    void RemoveScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }

    /// Hooks that see a scene's data as soon as it is read, before anything of it is built (the renderer
    /// starts reading the atlases it names on worker threads), and once it has been activated.
    struct DataHooks {
        void (*read)(const nlohmann::json& data) = nullptr;
        void (*activated)() = nullptr;
    };
    static void AddDataHooks(DataHooks hooks) { Hooks().push_back(hooks); }

private:
    static std::vector<DataHooks>& Hooks() {
        static std::vector<DataHooks> hooks;
        return hooks;
    }
    bool Step(AsyncOperation& op);
    void Finish(AsyncOperation& op, bool failed);

    Engine& _engine;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::shared_ptr<AsyncOperation>> _ops;
    std::vector<LoadSceneMode> _modes;
    Scene* _active = nullptr;
};

} // namespace lw
