#include "game/gameplay/WispStearingBehaviour.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

LW_REGISTER_COMPONENT(WispStearingBehaviour);

void WispStearingBehaviour::Reflect(Reflector& r) {
    r.Field("_guide", _guide);
    r.Field("attractionAggressivity", attractionAggressivity);
    r.Field("attractionRadius", attractionRadius);
}

void WispStearingBehaviour::Start() {
    _body = GetComponent<Rigidbody2D>();
    if (!_body) Log::Error("[WispStearingBehaviour::Start] No Rigidbody2D on {0}", GetObject().Name());
    attractionAggressivity = Clamp(attractionAggressivity, 0.1f, 1.0f);
}

void WispStearingBehaviour::FixedUpdate() {
    if (!modifiers.empty()) Flock();
}

Rigidbody2D* WispStearingBehaviour::Body() const {
    return _body.Get();
}

Vec2 WispStearingBehaviour::Velocity() const {
    return _body ? _body->Velocity() : Vec2{};
}

void WispStearingBehaviour::Flock() {
    Rigidbody2D* body = _body.Get();
    if (!body) return;
    // Asking the modifiers for their velocity change runs no handler, so the list stays as it is meanwhile.
    Vec2 sum;
    for (auto& m : modifiers)
        sum += m->Execute().XY();
    body->SetVelocity(body->Velocity() + sum);

    // The handlers may replace or edit the list (a collected wisp gets new steering). Up to the first modifier
    // with news the list itself is walked (a steady swarm has none, and copies nothing); from there on a copy of
    // the rest keeps those modifiers alive and in order while they are asked. The copy's storage is kept between
    // steps (a nested call simply works on a fresh one).
    size_t first = 0;
    bool firstNotified = false;
    for (; first < modifiers.size(); ++first) {
        IPhysicModifier& m = *modifiers[first];
        firstNotified = m.NotifyFlag();
        if (firstNotified || m.ClearFlag()) break;
    }
    if (first == modifiers.size()) return;

    ModifierList step;
    step.swap(_stepScratch);
    step.assign(modifiers.begin() + static_cast<std::ptrdiff_t>(first), modifiers.end());
    bool anyCleared = false;
    for (size_t i = 0; i < step.size(); ++i) {
        IPhysicModifier& m = *step[i];
        // The first one's news was taken already (asking consumes it).
        if (i == 0 ? firstNotified : m.NotifyFlag()) onModifierNotify.Raise(m);
        if (m.ClearFlag()) {
            onModifierCleared.Raise(m);
            anyCleared = true;
        }
    }
    if (anyCleared) std::erase_if(modifiers, [](const std::shared_ptr<IPhysicModifier>& m) { return m->ClearFlag(); });

    step.clear();
    step.swap(_stepScratch);
}

void WispStearingBehaviour::RemoveModifier(const std::type_info& type) {
    std::erase_if(modifiers, [&](const std::shared_ptr<IPhysicModifier>& m) { return typeid(*m) == type; });
}

} // namespace lw
