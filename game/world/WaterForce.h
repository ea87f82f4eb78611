#pragma once
// A water zone: bodies crossing its edge lose a fifth of their speed, and the guide swims while inside, in the
// direction it was flying when it entered. Leaving gives the guide back the movement kind it had before.

#include <memory>

#include "engine/core/Component.h"

namespace lw {

class IGuideMovement;

class WaterForce final : public Component {
    LW_COMPONENT(WaterForce)
public:
    /// The guide's movement kind before its latest entry.
    std::shared_ptr<IGuideMovement> previousMovement;

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

} // namespace lw
