#pragma once
// Object: a named thing in a scene with a transform, a tag, a layer, an active flag and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Life.h"
#include "engine/core/Transform.h"

namespace lw {

class Component;
class Scene;

class Object final {
public:
    Object(std::string name, Scene* scene);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Layer index 0-31 (names through Layers).
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer & 31; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene* GetScene() const { return _scene; }

    bool ActiveSelf() const { return _activeSelf; }
    /// True when this object and all its ancestors are active (and it is not being destroyed).
    bool ActiveInHierarchy() const;
    /// Activates or deactivates; enable/disable callbacks run for the whole subtree whose state changes.
    void SetActive(bool active);

    /// Adds a component of type T; awake and enable run at once when the object is live and active.
    template <class T, class... A> T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    /// Adds a component by its registered type name; null when the name is unknown.
    Component* AddComponentByName(std::string_view typeName);

    template <class T> T* GetComponent() const {
        if constexpr (OwnTypeKey<T>()) {
            // A final class matches only itself: compare the class keys instead of casting.
            const void* key = T::StaticTypeKey();
            using C = std::conditional_t<sizeof(T) != 0, Component, void>; // complete where T is used
            for (auto& c : _components)
                if (static_cast<const C*>(c.get())->TypeKey() == key && !PendingDestroy(*c))
                    return static_cast<T*>(c.get());
            return nullptr;
        } else {
            for (auto& c : _components)
                if (!PendingDestroy(*c))
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!PendingDestroy(*c))
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// This object first, then descendants depth first; inactive objects only when includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (auto* t = child->GetObject().template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents(out);
        for (Transform* child : _transform.Children())
            child->GetObject().template GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->_transform.Parent() ? &o->_transform.Parent()->GetObject() : nullptr)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Unique for the run; never reused.
    uint64_t InstanceId() const { return _instanceId; }
    bool IsPendingDestroy() const { return _pendingDestroy; }
    WeakPtr<Object> Weak() { return {this, _life}; }
    const std::shared_ptr<LifeToken>& Life() const { return _life; }

private:
    /// True for a final component class that declares its own key (not one inherited from a base class).
    template <class T> static constexpr bool OwnTypeKey() {
        if constexpr (std::is_final_v<T> && requires { T::StaticTypeKey(); })
            return std::is_same_v<decltype(&T::TypeKey), const void* (T::*)() const>;
        else
            return false;
    }
    static bool PendingDestroy(const Component& c);
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class SceneLoader;
    void Attach(std::unique_ptr<Component> c);
    /// Runs awake/enable or disable for the subtree after an activity change.
    void PropagateActivity(bool wasActive);
    void RemoveDestroyedComponents();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    // Counts the changes that can change any object's ActiveInHierarchy (activity set, parents changed, objects
    // marked for destruction): while it stands still, an answer already worked out still holds.
    static inline uint64_t s_hierarchyChanges = 0;
    // ActiveInHierarchy as last worked out, and the count of changes it was worked out at.
    mutable bool _activeInHierarchy = true;
    mutable uint64_t _activeChecked = ~uint64_t{0};
    bool _activeSelf = true;
    bool _pendingDestroy = false;
    bool _freeing = false; // marked for removal from its scene
    uint32_t _hooks = 0;   // per-step hooks of its components (only ever grows)
    bool _live = false; // set once its scene is activated; before that no callbacks run
    Scene* _scene;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    uint64_t _instanceId;
    std::shared_ptr<LifeToken> _life = MakeLifeToken();
};

} // namespace lw
