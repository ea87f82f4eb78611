#include "game/audio/TemplateInstancePool.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(TemplateInstancePool);

void TemplateInstancePool::Reflect(Reflector& r) {
    r.Field("template", templateObject);
    r.Field("shouldUpdateName", shouldUpdateName);
    r.Field("collectInactiveItems", collectInactiveItems);
}

void TemplateInstancePool::Awake() { _baseName = GetObject().Name(); }

Object* TemplateInstancePool::Get() {
    Object* result = nullptr;
    while (!_pool.empty() && !result) {
        // An idle instance can have been destroyed with something else in the meantime; skip it.
        result = _pool.back().Get();
        _pool.pop_back();
        if (result && result->IsPendingDestroy()) result = nullptr;
    }
    if (!result) {
        Object* source = templateObject.Get();
        if (!source) return nullptr;
        // New copies live under the pool's object, so a pool on a persistent object never loses its
        // instances to the unloading of whatever scene is active when they are made.
        result = Engine::Get().Instantiate(*source, &GetTransform());
        if (!result) return nullptr;
        onInstantiate.Raise(*result);
    }
    UpdateName();
    return result;
}

void TemplateInstancePool::Return(Object& instance) {
    for (auto& idle : _pool)
        if (idle.Get() == &instance) return;
    if (collectInactiveItems) instance.GetTransform().SetParent(&GetTransform(), false);
    instance.GetTransform().SetLocalPosition({0, 0, 0});
    instance.SetActive(false);
    onReturn.Raise(instance);
    _pool.push_back(instance.Weak());
    UpdateName();
}

void TemplateInstancePool::UpdateName() {
    if (!shouldUpdateName) return;
    if (_baseName.empty()) _baseName = GetObject().Name();
    GetObject().SetName(Format("{0} (Pooled:{1})", _baseName, _pool.size()));
}

} // namespace lw
