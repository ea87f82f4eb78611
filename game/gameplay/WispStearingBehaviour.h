#pragma once
// Moves a wisp by steering: every physics step it adds the sum of its modifiers' velocity changes to the wisp's
// body, tells the wisp about modifiers that flagged news or finished, and drops the finished ones.
// The wisp components decide the modifiers and react to the events; that is how a waiting wisp gets collected.

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/gameplay/IPhysicModifier.h"

namespace lw {

class Rigidbody2D;

class WispStearingBehaviour : public Component {
    LW_COMPONENT(WispStearingBehaviour)
public:
    /// Pooled storage: a wisp that wakes or joins the swarm gets its list without a fresh allocation.
    using ModifierList = std::vector<std::shared_ptr<IPhysicModifier>, PoolAllocator<std::shared_ptr<IPhysicModifier>>>;

    /// Raised with a modifier that flagged news.
    Event<IPhysicModifier&> onModifierNotify;
    /// Raised with a modifier that finished; it is removed after the step.
    Event<IPhysicModifier&> onModifierCleared;

    void Reflect(Reflector& r) override;
    void Start() override;
    void FixedUpdate() override;

    /// One steering step (runs every physics step while there are modifiers).
    virtual void Flock();
    /// The body's current velocity (zero without a body).
    Vec2 Velocity() const;
    /// The wisp's body, found on the first frame (null until then or when the object has none).
    Rigidbody2D* Body() const;

    const ModifierList& Modifiers() const { return modifiers; }
    void SetModifiers(ModifierList list) { modifiers = std::move(list); }
    /// Removes every modifier of exactly type T.
    template <class T> void RemoveModifier() { RemoveModifier(typeid(T)); }
    void RemoveModifier(const std::type_info& type);

    /// Kept within [0.1, 1] from the first frame on.
    float attractionAggressivity = 1;
    /// Distance (world units) within which a waiting wisp is drawn to the guide.
    float attractionRadius = 4;

protected:
    ModifierList modifiers;

private:
    Ref<Object> _guide;
    Ref<Rigidbody2D> _body;
    ModifierList _stepScratch;
};

} // namespace lw
