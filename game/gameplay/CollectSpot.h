#pragma once
// A place in the level where a standard wisp waits. The level spawns a wisp here at every set-up, unless the
// spot's wisp may not come back (a special wisp collected earlier). Spot ids are unique within the level:
// "n01", "n02", ... for standard spots.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace lw {

class CollectableWisp;
class Transform;

class CollectSpot : public Component {
    LW_COMPONENT(CollectSpot)
public:
    /// Marker colour in the editor only.
    Color color = Color::White();
    std::string id;

    void Reflect(Reflector& r) override;

    /// The id of the index-th spot of this kind ("n{0:D2}").
    virtual std::string GetId(int index) const;
    /// Creates this spot's wisp under spawnContainer with the given values, at the spot; null when the wisp
    /// template cannot be loaded.
    virtual CollectableWisp* Spawn(float lightStrength, float attractionRadius, float attractionAggressivity,
                                   Transform* spawnContainer);
    /// Instantiates the wisp template under spawnContainer and makes it a collectable.
    virtual CollectableWisp* InstantiateWisp(Transform* spawnContainer);
};

} // namespace lw
