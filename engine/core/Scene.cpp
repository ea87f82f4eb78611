#include "engine/core/Scene.h"

#include "engine/core/Object.h"

namespace lw {

Scene::Scene(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

// Objects unlink themselves from parent and children as they are freed, so any order is safe.
Scene::~Scene() = default;

std::vector<Object*> Scene::RootObjects() const {
    std::vector<Object*> roots;
    for (auto& o : _objects)
        if (!o->GetTransform().Parent() && !o->IsPendingDestroy()) roots.push_back(o.get());
    return roots;
}

Object* Scene::FindRoot(const std::string& name) const {
    for (auto& o : _objects)
        if (!o->GetTransform().Parent() && o->Name() == name && !o->IsPendingDestroy()) return o.get();
    return nullptr;
}

} // namespace lw
