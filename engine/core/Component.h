#pragma once
// Component: behaviour attached to an object. The engine calls, in this order:
//   Awake      once, when the component first becomes live on an active object (scene activation or AddComponent)
//   OnEnable   after Awake, and whenever it or its object becomes enabled/active again
//   Start      once, before its first FixedUpdate or Update
//   FixedUpdate every fixed step (0.02 s of scaled time), before the physics step
//   Update     every frame, after the fixed steps
//   (routines and delayed calls, then tweens)
//   LateUpdate every frame, after Update, routines and tweens
//   OnDisable  when it or its object is disabled/deactivated, and before OnDestroy
//   OnDestroy  at the end of the frame in which it or its object was destroyed
// Contact hooks come from the physics step, render hooks from cameras, OnApplicationPause from the platform.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <memory>
#include <string>

#include "engine/core/BlockPool.h"
#include "engine/core/Life.h"
#include "engine/core/Routine.h"

namespace lw {

class Object;
class Transform;
class Reflector;
class Collider2D;
struct Collision2D;
class Camera;
class RenderTexture;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Components live in recycled storage: one added during play takes the block of one destroyed earlier.
    static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { BlockPool::Free(p, bytes); }

    /// The registered type name (scene files use it).
    virtual const char* TypeName() const = 0;
    /// One address per component class (the same in every file of the program): an exact type test without
    /// a dynamic_cast, for look-ups of final component classes.
    virtual const void* TypeKey() const { return nullptr; }
    /// Which per-step hooks the type overrides (bits of ComponentHook); the engine skips the others.
    virtual uint32_t HookMask() const { return ~0u; }
    /// Declares the fields by name for loading, copying and inspection.
    virtual void Reflect(Reflector&) {}

    Object& GetObject() const { return *_object; }
    Transform& GetTransform() const;
    /// Convenience for `GetObject().GetComponent<T>()`.
    template <class T> T* GetComponent() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsPendingDestroy() const { return _pendingDestroy; }
    WeakPtr<Component> Weak() { return {this, _life}; }
    template <class T> WeakPtr<T> WeakAs() { return {static_cast<T*>(this), _life}; }
    const std::shared_ptr<LifeToken>& Life() const { return _life; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnPreRender(Camera&) {}
    virtual void OnPostRender(Camera&) {}
    /// Called on a camera's object with its finished image; write the result into destination.
    virtual bool OnRenderImage(Camera&, RenderTexture& /*source*/, RenderTexture& /*destination*/) { return false; }
    virtual void OnApplicationPause(bool /*paused*/) {}

    /// Starts a routine owned by this component; it runs at once until its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class Object;
    friend class Engine;
    friend class SceneLoader;
    Object* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false; // OnEnable ran without a matching OnDisable
    bool _pendingDestroy = false;
    /// HookMask(), kept when the component is attached (the engine's passes test it for every component).
    uint32_t _hookMask = ~0u;
    std::shared_ptr<LifeToken> _life = MakeLifeToken();
};

/// Runs action after delay seconds of scaled time, owned by the component (cancelled with it). A delay of 0
/// or less runs the action before returning.
void ExecuteDelayed(Component& owner, float delay, std::function<void()> action);

/// The per-step hooks, as bits of Component::HookMask.
enum ComponentHook : uint32_t { HOOK_FIXED_UPDATE = 1, HOOK_UPDATE = 2, HOOK_LATE_UPDATE = 4 };

/// The hooks T overrides: a member pointer to an overridden hook has T's (or an intermediate base's) class type,
/// an inherited one still names Component.
template <class T> constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= HOOK_FIXED_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= HOOK_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= HOOK_LATE_UPDATE;
    return m;
}

/// Declares a component type's name inside its class body.
#define LW_COMPONENT(T)                                                                                              \
public:                                                                                                              \
    static constexpr const char* TYPE_NAME = #T;                                                                     \
    const char* TypeName() const override { return TYPE_NAME; }                                                      \
    static const void* StaticTypeKey() {                                                                             \
        static const char key = 0;                                                                                   \
        return &key;                                                                                                 \
    }                                                                                                                \
    const void* TypeKey() const override { return StaticTypeKey(); }                                                \
    uint32_t HookMask() const override { return ::lw::HookMaskOf<T>(); }

} // namespace lw

#include "engine/core/Object.h"

template <class T> T* lw::Component::GetComponent() const { return _object->GetComponent<T>(); }
