#pragma once
// MediationBinder: which mediator type partners each view type.

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "game/core/Mediator.h"

namespace lw {

class View;

class MediationBinder final {
public:
    using Factory = std::function<std::unique_ptr<Mediator>()>;

    template <class V, class M> void Bind() {
        _bindings[std::type_index(typeid(V))] = [] { return std::unique_ptr<Mediator>(std::make_unique<M>()); };
    }
    /// A new mediator for a view of exactly this dynamic type, or null when the type is not bound.
    std::unique_ptr<Mediator> Create(const View& view) const;
    bool IsBound(const std::type_index& viewType) const { return _bindings.count(viewType) > 0; }

private:
    std::unordered_map<std::type_index, Factory> _bindings;
};

} // namespace lw
