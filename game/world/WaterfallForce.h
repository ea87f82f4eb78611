#pragma once
// A waterfall zone: bodies crossing its edge lose four fifths of their speed, and the guide is carried by the
// falling water while inside (strongly where strongWaterfall is set). Leaving restores its previous kind.

#include <memory>

#include "engine/core/Component.h"

namespace lw {

class IGuideMovement;

class WaterfallForce final : public Component {
    LW_COMPONENT(WaterfallForce)
public:
    bool strongWaterfall = false;
    /// The guide's movement kind before its latest entry.
    std::shared_ptr<IGuideMovement> previousMovement;

    void Reflect(Reflector& r) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
};

} // namespace lw
