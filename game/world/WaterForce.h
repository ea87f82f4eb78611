#pragma once
// A water zone: bodies crossing its edge lose a fifth of their speed, and the guide swims while inside, in the
// direction it was flying when it entered; a flow makes the water a current that carries the guide along that
// direction while the pointer is released. Leaving gives the guide back the movement kind it had before.

#include <memory>

#include "engine/core/Component.h"

namespace lw {

class IGuideMovement;

class WaterForce final : public Component {
    LW_COMPONENT(WaterForce)
public:
    /// The push of a current (0: still water).
    float flow = 0;
    /// The guide's movement kind before its latest entry.
    std::shared_ptr<IGuideMovement> previousMovement;

    void Reflect(Reflector& r) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

} // namespace lw
