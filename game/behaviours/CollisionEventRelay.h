#pragma once
// CollisionEventRelay: a collision beginning on its object raises onCollisionEnter; a collider leaving one of
// the object's triggers raises onCollisionExit (the end of a plain collision raises nothing). Both go through
// the shared trigger filter.

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace lw {

class CollisionEventRelay final : public Component {
    LW_COMPONENT(CollisionEventRelay)
public:
    SceneEvent onCollisionEnter;
    SceneEvent onCollisionExit;
    bool triggerOnlyGuide = true;
    bool ignoreGuideAndWisps = false;
    bool triggerOnlyOnce = false;

    void Reflect(Reflector& r) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    bool _hasTriggeredEnter = false;
    bool _hasTriggeredExit = false;
};

} // namespace lw
