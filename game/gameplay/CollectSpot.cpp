/*
 * Creates a collectable wisp from the wisp template and sets it up from the spot's own data. Spawn
 * calls InstantiateWisp for the object and its CollectableWisp component, then fills in the pull
 * values, light recharge, id and position. A failed instantiation is logged and passed on as null,
 * so callers have to check the result.
 */
#include "game/gameplay/CollectSpot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/gameplay/CollectableWisp.h"
#include "game/gameplay/ResourceConstants.h"

namespace lw {

LW_REGISTER_COMPONENT(CollectSpot);

void CollectSpot::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("id", id);
}

// The index is padded to two digits: 3 gives "n03" and 12 gives "n12".
std::string CollectSpot::GetId(int index) const { return Format("n{0:D2}", index); }

CollectableWisp* CollectSpot::InstantiateWisp(Transform* spawnContainer) {
    Object* o = Engine::Get().Instantiate(ResourceConstants::Wisp, spawnContainer);
    if (!o) {
        Log::Error("[CollectSpot::InstantiateWisp] Could not instantiate {0} for spot id={1}", ResourceConstants::Wisp, id);
        return nullptr;
    }
    return &o->AddComponent<CollectableWisp>();
}

CollectableWisp* CollectSpot::Spawn(float lightStrength, float attractionRadius, float attractionAggressivity,
                                    Transform* spawnContainer) {
    CollectableWisp* wisp = InstantiateWisp(spawnContainer);
    if (!wisp) return nullptr;
    wisp->AttractionAggressivity = attractionAggressivity;
    wisp->AttractionRadius = attractionRadius;
    wisp->LightRecharge = lightStrength;
    // The wisp carries the spot's id, which ties it back to this spot.
    wisp->id = id;
    wisp->GetTransform().SetPosition(GetTransform().Position());
    return wisp;
}

} // namespace lw
