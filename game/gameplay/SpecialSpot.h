#pragma once
// A collect spot of one of the level's three special wisps ("s01" to "s03"); its marker is green.

#include "game/gameplay/CollectSpot.h"

namespace lw {

class SpecialSpot final : public CollectSpot {
    LW_COMPONENT(SpecialSpot)
public:
    SpecialSpot();

    /// "s{0:D2}".
    std::string GetId(int index) const override;
    CollectableWisp* InstantiateWisp(Transform* spawnContainer) override;
};

} // namespace lw
