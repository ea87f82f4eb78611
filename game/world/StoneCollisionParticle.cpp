/*
 * Spawns a dust template at the contact point of a hard enough collision, unless the other object
 * carries the guide or wisp tag. Awake arms the component, and the first failed Instantiate
 * disarms it, so later hits return at once.
 */
#include "game/world/StoneCollisionParticle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/gameplay/LevelConstants.h"

namespace lw {

LW_REGISTER_COMPONENT(StoneCollisionParticle);

void StoneCollisionParticle::Awake() {
    _templateFound = true;
}

void StoneCollisionParticle::OnCollisionEnter2D(const Collision2D& collision) {
    if (!_templateFound || collision.relativeVelocity.Length() < MIN_IMPACT_SPEED) return;
    if (collision.collider) {
        const Object& other = collision.collider->GetObject();
        if (other.CompareTag(LevelConstants::TagGuide) || other.CompareTag(LevelConstants::TagWisp)) return;
    }
    // Without a contact point the dust appears at the stone's own position.
    const Vec2 at = collision.contactCount > 0 ? collision.contacts[0].point : GetTransform().Position().XY();
    Object* dust = Engine::Get().Instantiate(TEMPLATE_PATH);
    if (!dust) {
        _templateFound = false; // logged once by the engine; a missing template is not looked for again
        return;
    }
    // Depth is set to 0 whatever the stone's own z is.
    dust->GetTransform().SetPosition({at.x, at.y, 0});
}

} // namespace lw
