/*
 * Carries an object's components through awake, enable and disable as they are attached or as
 * activity changes in the hierarchy. A shared change counter tells when a cached activity answer
 * is stale, so activity and parent changes must raise it. Callbacks may re-enter this code, so
 * flags are set before each call and conditions are tested again afterwards.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace lw {

// Starts at 1, so 0 is not handed out. The counter is a plain integer, so objects must be created
// one at a time.
static uint64_t NextInstanceId() {
    static uint64_t next = 0;
    return ++next;
}

Object::Object(std::string name, Scene* scene)
    : _name(std::move(name)), _scene(scene), _transform(*this), _instanceId(NextInstanceId()) {}

Object::~Object() {
    // The tokens are shared and can outlive the object, so they are marked dead before anything is
    // taken apart.
    _life->alive = false;
    for (auto& c : _components) c->_life->alive = false;
    _transform.DetachFromParent();
    // Children are not owned here; without this they would keep a pointer to a destroyed parent.
    for (Transform* child : _transform._children) child->_parent = nullptr;
    ++s_hierarchyChanges;
}

bool Object::PendingDestroy(const Component& c) { return c.IsPendingDestroy(); }

bool Object::ActiveInHierarchy() const {
    // Worked out again only after something changed some activity or parent (most calls, every pass over the
    // components, find it as it was).
    if (_activeChecked == s_hierarchyChanges) return _activeInHierarchy;
    // Climbs towards the root and stops at the first object that is switched off or being
    // destroyed.
    bool active = true;
    for (const Object* o = this; o && active; o = o->_transform.Parent() ? &o->_transform.Parent()->GetObject() : nullptr)
        active = o->_activeSelf && !o->_pendingDestroy;
    _activeInHierarchy = active;
    _activeChecked = s_hierarchyChanges;
    return active;
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    // Read before the flag flips, since PropagateActivity needs the old state to detect a change.
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    // Must come before PropagateActivity, or the cached answer would hide the change.
    ++s_hierarchyChanges;
    PropagateActivity(was);
}

void Object::PropagateActivity(bool wasActive) {
    bool now = ActiveInHierarchy();
    // Under an inactive ancestor both states are false, so switching this object runs no
    // callbacks.
    if (!_live || wasActive == now) return;
    if (now) {
        // Parent components first, then the children, in order.
        for (size_t i = 0; i < _components.size(); ++i) {
            // The component lives on the heap, so this reference holds even if a callback adds
            // components and the vector grows.
            Component& c = *_components[i];
            if (c._pendingDestroy) continue;
            if (!c._awoken) {
                c._awoken = true;
                c.Awake();
                if (Engine::Exists()) Engine::Get().ComponentAdded(c);
            }
            // Awake may have deactivated the object or disabled the component, so both are checked
            // afresh.
            if (c._enabled && !c._enabledCalled && ActiveInHierarchy()) {
                c._enabledCalled = true;
                c.OnEnable();
            }
        }
        for (size_t i = 0; i < _transform._children.size(); ++i) {
            Object& child = _transform._children[i]->GetObject();
            // A child switched off itself stays inactive whatever its parent does, so its subtree
            // is skipped.
            if (child._activeSelf) child.PropagateActivity(false);
        }
    } else {
        // The reverse of enabling: children are disabled while their parent's components are still
        // enabled.
        for (size_t i = 0; i < _transform._children.size(); ++i) {
            Object& child = _transform._children[i]->GetObject();
            if (child._activeSelf) child.PropagateActivity(true);
        }
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            c.StopAllRoutines();
            // Pairs each OnDisable with an earlier OnEnable.
            if (c._enabledCalled) {
                c._enabledCalled = false;
                c.OnDisable();
            }
        }
    }
}

void Object::Attach(std::unique_ptr<Component> c) {
    c->_object = this;
    c->_hookMask = c->HookMask();
    // Only a hook bit new to this object changes the scene's version: 01 joined by 10 gives 11 and
    // counts, another 01 does not.
    if ((_hooks | c->_hookMask) != _hooks) {
        _hooks |= c->_hookMask;
        if (_scene) ++_scene->_objectsVersion;
    }
    // Taken before the move; ownership passes to the vector but the component stays at its
    // address.
    Component& ref = *c;
    _components.push_back(std::move(c));
    if (_live && ActiveInHierarchy()) {
        ref._awoken = true;
        ref.Awake();
        if (Engine::Exists()) Engine::Get().ComponentAdded(ref);
        if (ref._enabled && !ref._enabledCalled && ActiveInHierarchy() && !ref._pendingDestroy) {
            ref._enabledCalled = true;
            ref.OnEnable();
        }
    }
}

Component* Object::AddComponentByName(std::string_view typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) return nullptr;
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

// Frees the marked components and keeps the rest in order. It shifts the vector, so it must not
// run during a loop over the components.
void Object::RemoveDestroyedComponents() {
    std::erase_if(_components, [](const std::unique_ptr<Component>& c) { return c->_pendingDestroy; });
}

} // namespace lw
