/*
 * Supplies what sets a special spot apart from other collect spots: the marker colour, the id
 * format and the wisp it creates.
 */
#include "game/gameplay/SpecialSpot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/gameplay/ResourceConstants.h"
#include "game/gameplay/SpecialWisp.h"

namespace lw {

LW_REGISTER_COMPONENT(SpecialSpot);

SpecialSpot::SpecialSpot() { color = Color(0, 1, 0, 1); }

// Pads to two digits: index 1 gives "s01", index 12 gives "s12".
std::string SpecialSpot::GetId(int index) const { return Format("s{0:D2}", index); }

CollectableWisp* SpecialSpot::InstantiateWisp(Transform* spawnContainer) {
    Object* o = Engine::Get().Instantiate(ResourceConstants::SpecialWisp, spawnContainer);
    if (!o) {
        Log::Error("[SpecialSpot::InstantiateWisp] Could not instantiate {0} for spot id={1}",
                   ResourceConstants::SpecialWisp, id);
        // Callers must expect null when the template cannot be instantiated.
        return nullptr;
    }
    return &o->AddComponent<SpecialWisp>();
}

} // namespace lw
