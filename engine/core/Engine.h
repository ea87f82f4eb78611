#pragma once
// Engine: owns the loaded scenes and the frame loop, creates, finds and destroys objects, and hosts the
// engine systems (physics, input, tweens, rendering, audio) that plug into the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace lw {

class SceneManager;
class RoutineScheduler;

/// Main-thread times of the last frame, in seconds.
struct FrameTimings {
    double total = 0;
    /// The fixed steps of the engine systems (the physics world's step among them).
    double physics = 0;
    /// The systems' drawing (cameras, overlays).
    double render = 0;
};

struct EngineSettings {
    bool headless = false;
    /// Rendering can be switched off for pure simulation.
    bool render = true;
    uint64_t seed = 0;
};

class Engine final {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; only one exists at a time.
    static Engine& Get();
    static bool Exists();

    const EngineSettings& Settings() const { return _settings; }
    SceneManager& Scenes() { return *_scenes; }

    /// A new object in the given scene (default: the active scene), optionally under a parent.
    Object& CreateObject(std::string name, Transform* parent = nullptr, Scene* scene = nullptr);
    /// A scene made by code (not loaded from a file), activated at once and added after the loaded ones.
    Scene& CreateScene(std::string name);

    /// Marks the object and its children for destruction at the end of the frame.
    void Destroy(Object& object);
    void Destroy(Component& component);
    /// Destroys after delay seconds of scaled time.
    void Destroy(Object& object, float delay);
    /// Destroys at once (tests and unloading); never call from inside the object's own callbacks.
    void DestroyImmediate(Object& object);

    /// Instantiates a template ("Prefabs/Level/Wisp") under parent; null (and a logged error) when unknown.
    Object* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
    /// Copies a live object with its children; references inside the copy point into the copy.
    Object* Instantiate(Object& original, Transform* parent = nullptr);

    // Look-ups across loaded scenes, in scene order.
    template <class T> T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](Object& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachObject(includeInactive, [&](Object& o) {
            o.GetComponents(out);
            return true;
        });
        return out;
    }
    Object* FindByName(std::string_view name, bool includeInactive = false);
    Object* FindWithTag(std::string_view tag);
    std::vector<Object*> FindObjectsWithTag(std::string_view tag);
    /// Visits every live object of the loaded scenes until fn returns false.
    void ForEachObject(bool includeInactive, const std::function<bool(Object&)>& fn);

    /// Runs one frame of realDelta seconds.
    void Frame(double realDelta);
    const FrameTimings& LastFrameTimings() const { return _timings; }
    /// Broadcasts OnApplicationPause to every active component.
    void SetApplicationPaused(bool paused);
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    /// The system of type T, created on first use. Each system type has its own slot, so finding one is an
    /// index, not a search.
    template <class T> T& System() {
        const size_t slot = SystemSlot<T>();
        if (slot < _slots.size() && _slots[slot]) return *static_cast<T*>(_slots[slot]);
        // The constructor may ask for other systems (which may grow the slots): fill this slot afterwards.
        auto sys = std::make_unique<T>();
        T& ref = *sys;
        _systems.push_back(std::move(sys));
        if (slot >= _slots.size()) _slots.resize(slot + 1, nullptr);
        _slots[slot] = &ref;
        return ref;
    }
    template <class T> T* FindSystem() {
        const size_t slot = SystemSlot<T>();
        return slot < _slots.size() ? static_cast<T*>(_slots[slot]) : nullptr;
    }

    RoutineScheduler& Routines() { return *_routines; }

    // Called by Object and Component.
    void ComponentAdded(Component& c);
    void ActivateScene(Scene& scene);
    void UnloadSceneNow(Scene& scene);

private:
    static size_t NextSystemSlot() {
        static size_t next = 0;
        return next++;
    }
    template <class T> static size_t SystemSlot() {
        static_assert(std::is_base_of_v<EngineSystem, T>);
        static const size_t slot = NextSystemSlot();
        return slot;
    }

    void RunStarts();
    void ForEachActiveComponent(void (Component::*fn)(), uint32_t hook);
    static void RebuildHooked(Scene& scene);
    void FlushDestroyed();
    void FreeObjectTree(Object& root);
    void SweepFreed();
    void DisableAndDestroyTree(Object& o);

    EngineSettings _settings;
    std::unique_ptr<SceneManager> _scenes;
    std::unique_ptr<RoutineScheduler> _routines;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    /// The systems by type slot (null where that type has none yet).
    std::vector<EngineSystem*> _slots;
    std::vector<WeakPtr<Component>> _pendingStart;
    std::vector<WeakPtr<Component>> _startBatch;
    bool _runningStarts = false;
    std::vector<Object*> _destroyQueue;
    std::vector<Object*> _objectFlushScratch;
    std::vector<Component*> _componentFlushScratch;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<Scene*> _sweepScenes;
    bool _quitRequested = false;
    FrameTimings _timings;
    static inline Engine* _instance = nullptr;
};

} // namespace lw
