/*
 * Connects views to the current context and picks the mediator for a view by its type.
 */
#include "game/core/View.h"

#include "game/core/GameContext.h"
#include "game/core/MediationBinder.h"

namespace lw {

std::unique_ptr<Mediator> MediationBinder::Create(const View& view) const {
    // Views are polymorphic, so typeid gives the most derived type; a binding for a base class
    // does not match.
    auto it = _bindings.find(std::type_index(typeid(view)));
    return it == _bindings.end() ? nullptr : it->second();
}

void View::Awake() {
    if (GameContext* c = GameContext::Current()) c->RegisterView(*this);
}

void View::OnDestroy() {
    if (GameContext* c = GameContext::Current()) c->RemoveView(*this);
}

} // namespace lw
