/*
 * Recycles copies of a template through a stack of weak references. Get pops until it finds a
 * usable instance and instantiates only when none is left; Return parks an instance and pushes it.
 * Instances handed out are not tracked, so the user must bring them back.
 */
#include "game/behaviours/TemplateInstancePool.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(TemplateInstancePool);

void TemplateInstancePool::Reflect(Reflector& r) {
    r.Field("template", templateObject);
    r.Field("shouldUpdateName", shouldUpdateName);
    r.Field("collectInactiveItems", collectInactiveItems);
}

Object* TemplateInstancePool::Get() {
    Object* result = nullptr;
    while (!result && !_pool.empty()) {
        Object* top = _pool.back().Get();
        _pool.pop_back();
        // An instance already marked for destruction can still resolve, so it is tested too;
        // either kind leaves the pool for good.
        if (top && !top->IsPendingDestroy()) result = top;
    }
    if (!result) {
        Object* original = templateObject.Get();
        if (!original) {
            Log::Error("[TemplateInstancePool::Get] No template set on {0}", GetObject().Name());
            return nullptr;
        }
        result = Engine::Get().Instantiate(*original);
        if (!result) return nullptr;
        // Room for every copy made to come back, kept from now (when a copy is made anyway), so a return
        // during play does not grow the list.
        _pool.reserve(++_made);
        onInstantiate.Raise(*result);
    }
    UpdateName();
    return result;
}

void TemplateInstancePool::Return(Object& instance) {
    const bool idle =
        std::any_of(_pool.begin(), _pool.end(), [&](const WeakPtr<Object>& w) { return w.Get() == &instance; });
    if (idle) {
        Log::Warning("[TemplateInstancePool::Return] {0} is already in the pool", instance.Name());
        return;
    }
    if (collectInactiveItems) instance.GetTransform().SetParent(&GetTransform());
    // Set after the reparenting, so zero is measured from the new parent.
    instance.GetTransform().SetLocalPosition({0, 0, 0});
    instance.SetActive(false);
    onReturn.Raise(instance);
    // Pushed after onReturn, so a handler that calls Get cannot receive this same instance.
    _pool.push_back(instance.Weak());
    UpdateName();
}

void TemplateInstancePool::UpdateName() {
    if (!shouldUpdateName) return;
    // Read once, before the first suffix is added, or the suffixes would pile up.
    if (!_hasBaseName) {
        _baseName = GetObject().Name();
        _hasBaseName = true;
    }
    GetObject().SetName(Format("{0} (Pooled:{1})", _baseName, _pool.size()));
}

} // namespace lw
