/*
 * Runs the frame and manages the life of scenes, objects and components. Frame calls component
 * callbacks and system hooks in a fixed order and finishes with deferred destruction. Destroy only
 * marks and queues; FlushDestroyed later runs the callbacks, FreeObjectTree marks the trees, and
 * SweepFreed takes them out of their scenes. Adding or removing objects raises the scene's
 * _objectsVersion, which tells ForEachActiveComponent when its cached hook lists are stale.
 * Callbacks may create or destroy things at nearly any point, so most loops go by index and read
 * the size again.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <chrono>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Resources.h"

namespace lw {

Engine::Engine(EngineSettings settings) : _settings(settings) {
    assert(!_instance && "only one engine at a time");
    // Set before the members below are built, so Engine::Get already works in their constructors.
    _instance = this;
    Time::Reset();
    Random::SetSeed(settings.seed);
    _routines = std::make_unique<RoutineScheduler>();
    // Room in the lists play adds to: what is destroyed (a gathered wisp's waiting part, spent effects) and what
    // was added and waits for its Start (each pair trades places as it is worked through, so both need it).
    for (auto* queue : {&_destroyQueue, &_objectFlushScratch}) queue->reserve(64);
    for (auto* queue : {&_componentDestroyQueue, &_componentFlushScratch}) queue->reserve(64);
    for (auto* list : {&_pendingStart, &_startBatch}) list->reserve(64);
    _scenes = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Scenes go first, in reverse load order, with their destroy callbacks; then the systems they used.
    while (_scenes->SceneCount() > 0) {
        Scene* s = _scenes->GetSceneAt(_scenes->SceneCount() - 1);
        UnloadSceneNow(*s);
        _scenes->RemoveScene(*s);
    }
    _routines.reset();
    // Newest first; a system going away is no longer found by the ones still being torn down.
    while (!_systems.empty()) {
        std::unique_ptr<EngineSystem> sys = std::move(_systems.back());
        _systems.pop_back();
        // FindSystem reads _slots, so the entry is nulled before the destructor runs; a lookup
        // made from inside it gets null instead of a half-destroyed system.
        std::replace(_slots.begin(), _slots.end(), sys.get(), static_cast<EngineSystem*>(nullptr));
        sys.reset();
    }
    _slots.clear();
    _scenes.reset();
    Resources::ClearCache();
    // Cleared last, because destroy callbacks and system destructors above may still call
    // Engine::Get.
    _instance = nullptr;
}

Engine& Engine::Get() {
    assert(_instance);
    return *_instance;
}

bool Engine::Exists() { return _instance != nullptr; }

Scene& Engine::CreateScene(std::string name) {
    Scene& s = _scenes->AddScene(std::make_unique<Scene>(std::move(name), ""));
    // An empty scene has nothing to awaken, so the flag is set directly without ActivateScene;
    // objects added later become live in CreateObject.
    s._loaded = true;
    _scenes->SetActiveScene(&s);
    return s;
}

Object& Engine::CreateObject(std::string name, Transform* parent, Scene* scene) {
    // The parent's scene overrides the scene argument, so a child is stored in the same scene as
    // its parent. Without a parent the order is the argument, the active scene, then a new
    // "Untitled" scene.
    if (parent) scene = parent->GetObject().GetScene();
    if (!scene) scene = _scenes->ActiveScene();
    if (!scene) scene = &CreateScene("Untitled");
    auto owned = std::make_unique<Object>(std::move(name), scene);
    Object& o = *owned;
    scene->_objects.push_back(std::move(owned));
    ++scene->_objectsVersion;
    if (parent) o.GetTransform().SetParent(parent, false);
    // In a scene that is not loaded yet the object stays not live until ActivateScene turns it on
    // together with the others.
    o._live = scene->_loaded;
    return o;
}

void Engine::ActivateScene(Scene& scene) {
    scene._loaded = true;
    // Every object becomes live first, so awake callbacks can find each other; then awake and enable run
    // for the active roots in order (children after their parents).
    for (auto& o : scene._objects) o->_live = true;
    std::vector<Object*> roots = scene.RootObjects();
    for (Object* r : roots)
        if (r->ActiveSelf()) r->PropagateActivity(false);
}

void Engine::ComponentAdded(Component& c) {
    // Held weakly, so a component destroyed before its first Start is simply skipped in RunStarts.
    if (!c._started) _pendingStart.push_back(c.Weak());
}

// Gives each waiting component its single Start. Components added by a Start land in
// _pendingStart, not in the batch being walked, so they wait for the next call. The _runningStarts
// flag keeps a nested call from clearing that batch midway.
void Engine::RunStarts() {
    if (_pendingStart.empty() || _runningStarts) return;
    // The two lists trade places and keep their room: components that are not active yet wait in the list
    // without an allocation every frame.
    _runningStarts = true;
    std::vector<WeakPtr<Component>>& pending = _startBatch;
    pending.clear();
    pending.swap(_pendingStart);
    for (auto& w : pending) {
        Component* c = w.Get();
        if (!c || c->_started) continue;
        if (!c->IsActiveAndEnabled()) {
            // Still inactive, so it goes back on the waiting list and is tried again at the next
            // call.
            _pendingStart.push_back(w);
            continue;
        }
        c->_started = true;
        c->Start();
    }
    pending.clear();
    _runningStarts = false;
}

// Fills one list per hook bit with the indexes of the objects that have that bit: _hooks of binary
// 101 puts the index in lists 0 and 2. Indexes are added in ascending order, so a pass over a list
// keeps the object order.
void Engine::RebuildHooked(Scene& scene) {
    for (auto& list : scene._hooked) list.clear();
    for (size_t oi = 0; oi < scene._objects.size(); ++oi) {
        const uint32_t hooks = scene._objects[oi]->_hooks;
        for (size_t slot = 0; slot < scene._hooked.size(); ++slot)
            if (hooks & (1u << slot)) scene._hooked[slot].push_back(static_cast<uint32_t>(oi));
    }
    scene._hookedVersion = scene._objectsVersion;
}

void Engine::ForEachActiveComponent(void (Component::*fn)(), uint32_t hook) {
    // The hook must be a single bit, since its position picks the list: a hook value of 4 gives
    // slot 2.
    const size_t slot = static_cast<size_t>(std::countr_zero(hook));
    auto visit = [&](Object& o) {
        if (!(o._hooks & hook) || !o.ActiveInHierarchy()) return;
        const size_t componentCount = o._components.size();
        // The count is taken up front, so components added by a callback wait for the next pass;
        // the second test covers a list that shrank meanwhile.
        for (size_t ci = 0; ci < componentCount && ci < o._components.size(); ++ci) {
            Component& c = *o._components[ci];
            if (!c._enabled || !c._started || c._pendingDestroy || !c._enabledCalled) continue;
            if (!(c._hookMask & hook)) continue;
            (c.*fn)();
            // A callback may have deactivated its own object, and then the remaining components
            // must not run.
            if (!o.ActiveInHierarchy()) break;
        }
    };
    auto& scenes = _scenes->Scenes();
    for (size_t si = 0; si < scenes.size(); ++si) {
        Scene* scene = scenes[si].get();
        if (!scene->_loaded) continue;
        // Objects created by callbacks are appended beyond this count and are left out of this
        // pass.
        const size_t objectCount = scene->_objects.size();
        // Most objects (sprites, colliders) have no per-step hooks at all: while the object list stays as it is,
        // only the objects with this hook are visited, in the same order. When a callback changes the list, the
        // pass carries on over the list itself from the next place, as if it had walked it all along.
        if (scene->_hookedVersion != scene->_objectsVersion) RebuildHooked(*scene);
        const uint64_t version = scene->_objectsVersion;
        const std::vector<uint32_t>& hooked = scene->_hooked[slot];
        // Starting at objectCount makes the fallback loop below do nothing unless a change is
        // seen. If the visit of object 7 changes the list, next becomes 8 and the loop goes on
        // from there, no longer trusting the stored indexes.
        size_t next = objectCount;
        for (size_t hi = 0; hi < hooked.size(); ++hi) {
            const size_t oi = hooked[hi];
            visit(*scene->_objects[oi]);
            if (scene->_objectsVersion != version) {
                next = oi + 1;
                break;
            }
        }
        for (size_t oi = next; oi < objectCount && oi < scene->_objects.size(); ++oi) visit(*scene->_objects[oi]);
    }
}

void Engine::Frame(double realDelta) {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    const auto frameStart = Clock::now();
    // Reset first because physics time is summed over the fixed steps.
    _timings = {};
    // With 0 steps no FixedUpdate runs but Update still runs once; with 3 steps, three fixed
    // rounds come before that one Update.
    int steps = Time::BeginFrame(realDelta);
    _scenes->Update();
    // By index, because a hook may create a system through System(), which grows _systems and
    // would invalidate an iterator.
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->BeginFrame();
    RunStarts();
    for (int s = 0; s < steps; ++s) {
        Time::BeginFixedStep();
        ForEachActiveComponent(&Component::FixedUpdate, HOOK_FIXED_UPDATE);
        const auto physicsStart = Clock::now();
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->FixedStep(Time::FixedDeltaTime());
        _timings.physics += seconds(physicsStart, Clock::now());
        Time::EndFixedStep();
        // Objects made during this step are started here, so they take part in the next step and
        // in this frame's Update. Those made in Update or later wait for the next frame's
        // RunStarts.
        RunStarts();
    }
    ForEachActiveComponent(&Component::Update, HOOK_UPDATE);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->AfterUpdate();
    _routines->Tick(false);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Tweens();
    ForEachActiveComponent(&Component::LateUpdate, HOOK_LATE_UPDATE);
    if (_settings.render) {
        const auto renderStart = Clock::now();
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Render();
        _timings.render = seconds(renderStart, Clock::now());
    }
    _routines->Tick(true);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->EndFrame();
    // Destruction comes after the last hook, so an object passed to Destroy during the frame stays
    // in memory until here.
    FlushDestroyed();
    _timings.total = seconds(frameStart, Clock::now());
}

void Engine::SetApplicationPaused(bool paused) {
    ForEachObject(false, [&](Object& o) {
        for (size_t i = 0; i < o._components.size(); ++i) {
            Component& c = *o._components[i];
            if (c.IsActiveAndEnabled()) c.OnApplicationPause(paused);
        }
        return true;
    });
}

void Engine::Destroy(Object& object) {
    if (object._pendingDestroy) return;
    // The flag keeps the object from being queued twice; the queue holds raw pointers.
    object._pendingDestroy = true;
    ++Object::s_hierarchyChanges;
    _destroyQueue.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component._pendingDestroy) return;
    component._pendingDestroy = true;
    _componentDestroyQueue.push_back(&component);
}

namespace {
// Has no behaviour of its own; it owns the waiting routine, so destroying the object earlier stops
// the wait through StopAllRoutines.
class DelayedDestroy final : public Component {
    LW_COMPONENT(DelayedDestroy)
};
} // namespace

void Engine::Destroy(Object& object, float delay) {
    // Zero or negative delay still means the normal queue, not immediate destruction.
    if (delay <= 0) {
        Destroy(object);
        return;
    }
    auto& helper = object.AddComponent<DelayedDestroy>();
    WeakPtr<Object> target = object.Weak();
    ExecuteDelayed(helper, delay, [target] {
        if (Object* o = target.Get()) Engine::Get().Destroy(*o);
    });
}

// Disables an object's components, then takes down its children completely, then runs its own
// destroy callbacks. For A with child B the order is A OnDisable, B OnDisable, B OnDestroy, A
// OnDestroy, so a parent's OnDestroy runs after its children's.
void Engine::DisableAndDestroyTree(Object& o) {
    // Disable callbacks run only for components that were enabled; destroy callbacks for every awoken one.
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        c.StopAllRoutines();
        if (c._enabledCalled) {
            // Cleared before the call, so OnDisable is not repeated if the callback leads back
            // here.
            c._enabledCalled = false;
            c.OnDisable();
        }
    }
    for (size_t i = 0; i < o._transform._children.size(); ++i)
        DisableAndDestroyTree(o._transform._children[i]->GetObject());
    for (size_t i = 0; i < o._components.size(); ++i) {
        Component& c = *o._components[i];
        if (c._awoken) c.OnDestroy();
        // FlushDestroyed reads this flag to skip a queued component that already went down with
        // its object.
        c._life->alive = false;
    }
    o._life->alive = false;
}

void Engine::FreeObjectTree(Object& root) {
    // Marks the tree; SweepFreed removes every marked object of a scene in one pass.
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // An object can be reached twice, through its own entry and through an ancestor; systems
        // are told only once.
        if (o->_freeing) continue;
        o->_freeing = true;
        for (auto& s : _systems) s->ObjectFreed(*o);
        for (Transform* c : o->_transform._children) stack.push_back(&c->GetObject());
    }
    // Only the root is detached, so a surviving parent no longer lists it; links inside the doomed
    // tree stay.
    root._transform.DetachFromParent();
    _sweepScenes.push_back(root._scene);
}

void Engine::SweepFreed() {
    // Ten objects freed in one scene add that scene ten times; sorting and removing duplicates
    // leaves one pass over its object list.
    std::sort(_sweepScenes.begin(), _sweepScenes.end());
    _sweepScenes.erase(std::unique(_sweepScenes.begin(), _sweepScenes.end()), _sweepScenes.end());
    for (Scene* scene : _sweepScenes) {
        std::erase_if(scene->_objects, [](const std::unique_ptr<Object>& o) { return o->_freeing; });
        ++scene->_objectsVersion;
    }
    _sweepScenes.clear();
}

// Each round takes the components first, then the objects; whatever callbacks queue meanwhile is
// handled in the next round. After 64 rounds the rest stays queued for the next call, so callbacks
// that keep destroying cannot hang the frame.
void Engine::FlushDestroyed() {
    // Destroy callbacks may destroy more; repeat until nothing is left.
    for (int guard = 0; guard < 64 && (!_destroyQueue.empty() || !_componentDestroyQueue.empty()); ++guard) {
        // The queues trade storage with kept scratch lists, so destroying during play does not allocate.
        std::vector<Component*> comps = std::move(_componentFlushScratch);
        comps.clear();
        comps.swap(_componentDestroyQueue);
        for (Component* c : comps) {
            if (!c->_life->alive) continue;
            Object& o = *c->_object;
            if (o._pendingDestroy) continue; // goes with its object
            c->StopAllRoutines();
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            c->_life->alive = false;
            o.RemoveDestroyedComponents();
        }
        comps.clear();
        _componentFlushScratch = std::move(comps);
        std::vector<Object*> objects = std::move(_objectFlushScratch);
        objects.clear();
        objects.swap(_destroyQueue);
        for (Object* o : objects) {
            // Skip objects already freed with an ancestor.
            bool underDoomedAncestor = false;
            // If P and its child C are both queued, C is skipped and P's tree covers it. This
            // holds in either order, because C keeps its link to P after P is freed.
            for (Transform* p = o->_transform.Parent(); p; p = p->Parent())
                if (p->GetObject()._pendingDestroy) underDoomedAncestor = true;
            if (underDoomedAncestor && o->_transform.Parent()) continue;
            // An object that never became live is freed without callbacks.
            if (o->_live) DisableAndDestroyTree(*o);
            FreeObjectTree(*o);
        }
        objects.clear();
        _objectFlushScratch = std::move(objects);
    }
    // Sweeping waits until all rounds are done, because the queues and parent links still point at
    // marked objects.
    SweepFreed();
}

void Engine::DestroyImmediate(Object& object) {
    // Set before the callbacks, so a Destroy of this object from within them returns at once
    // instead of queuing it.
    object._pendingDestroy = true;
    ++Object::s_hierarchyChanges;
    if (object._live) DisableAndDestroyTree(object);
    // An earlier Destroy may have queued this object, and the entry must not outlive it.
    std::erase(_destroyQueue, &object);
    FreeObjectTree(object);
    SweepFreed();
}

void Engine::UnloadSceneNow(Scene& scene) {
    scene._unloading = true;
    // Roots are gathered first, since callbacks may add to the object list while they run.
    std::vector<Object*> roots;
    for (auto& o : scene._objects)
        if (!o->_transform.Parent()) roots.push_back(o.get());
    for (Object* r : roots) {
        r->_pendingDestroy = true;
        ++Object::s_hierarchyChanges;
        if (r->_live) DisableAndDestroyTree(*r);
    }
    for (auto& o : scene._objects)
        for (auto& s : _systems) s->ObjectFreed(*o);
    // Both filters read the scene through the object, so they must run before the objects are
    // released below.
    std::erase_if(_destroyQueue, [&](Object* o) { return o->_scene == &scene; });
    std::erase_if(_componentDestroyQueue, [&](Component* c) { return c->_object->_scene == &scene; });
    scene._loaded = false;
    scene._objects.clear();
    ++scene._objectsVersion;
    scene._assets.clear();
}

Object* Engine::Instantiate(std::string_view templatePath, Transform* parent) {
    auto data = Resources::LoadTemplate(templatePath);
    if (!data) return nullptr;
    Scene* scene = parent ? parent->GetObject().GetScene() : _scenes->ActiveScene();
    if (!scene) scene = &CreateScene("Untitled");
    // The scene holds on to the template data until UnloadSceneNow clears _assets.
    scene->_assets.push_back(data);
    SceneLoader loader(*scene, std::string(templatePath));
    Object* root = loader.Build(Resources::TemplateRoot(*data), parent);
    // Runs after Build, when the whole tree exists, so a reference may point to an object built
    // later than its holder.
    loader.ResolveReferences();
    if (!root) return nullptr;
    // As in ActivateScene, all new objects become live before the first awake callback, so they
    // can find each other.
    for (Object* o : loader.Created()) o->_live = scene->_loaded;
    if (scene->_loaded && root->ActiveInHierarchy()) root->PropagateActivity(false);
    return root;
}

Object* Engine::Instantiate(Object& original, Transform* parent) {
    std::vector<std::pair<Object*, Component*>> externals;
    nlohmann::json data = SceneLoader::Write(original, externals);
    // Without a parent the copy joins the original's scene, which need not be the active one.
    Scene* scene = parent ? parent->GetObject().GetScene() : original.GetScene();
    SceneLoader loader(*scene, original.Name());
    loader.SetExternals(std::move(externals));
    Object* root = loader.Build(data, parent);
    loader.ResolveReferences();
    if (!root) return nullptr;
    // Done before the objects go live, so awake callbacks already see the final placement. World
    // scale becomes local scale: an original of scale 2 under a parent of scale 3 gives a copy of
    // scale 6.
    if (!parent) {
        // A copy without a parent stands where the original stands in the world.
        root->GetTransform().SetPosition(original.GetTransform().Position());
        root->GetTransform().SetRotation(original.GetTransform().Rotation());
        root->GetTransform().SetLocalScale(original.GetTransform().LossyScale());
    }
    for (Object* o : loader.Created()) o->_live = scene->_loaded;
    if (scene->_loaded && root->ActiveInHierarchy()) root->PropagateActivity(false);
    return root;
}

// Unlike ForEachActiveComponent, this reads the size anew each time, so objects that fn creates in
// the scene being walked are visited too. A false from fn ends the walk over all scenes, not just
// the current one.
void Engine::ForEachObject(bool includeInactive, const std::function<bool(Object&)>& fn) {
    auto& scenes = _scenes->Scenes();
    for (size_t si = 0; si < scenes.size(); ++si) {
        Scene* scene = scenes[si].get();
        if (!scene->_loaded) continue;
        for (size_t oi = 0; oi < scene->_objects.size(); ++oi) {
            Object& o = *scene->_objects[oi];
            if (o._pendingDestroy) continue;
            if (!includeInactive && !o.ActiveInHierarchy()) continue;
            if (!fn(o)) return;
        }
    }
}

Object* Engine::FindByName(std::string_view name, bool includeInactive) {
    Object* found = nullptr;
    ForEachObject(includeInactive, [&](Object& o) {
        if (o.Name() == name) found = &o;
        // Stops at the first match, so among equal names the earliest in scene order wins.
        return found == nullptr;
    });
    return found;
}

Object* Engine::FindWithTag(std::string_view tag) {
    Object* found = nullptr;
    // Inactive objects are never found by tag, whereas FindByName can include them.
    ForEachObject(false, [&](Object& o) {
        if (o.Tag() == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<Object*> Engine::FindObjectsWithTag(std::string_view tag) {
    std::vector<Object*> out;
    ForEachObject(false, [&](Object& o) {
        if (o.Tag() == tag) out.push_back(&o);
        return true;
    });
    return out;
}

} // namespace lw
