#pragma once
// Narrows or widens the main camera's view when the guide enters. Nothing is undone when it leaves; a later
// zoom trigger sets the view from the angle it read on its own first frame.

#include "engine/core/Component.h"

namespace lw {

class CameraZoomTrigger final : public Component {
    LW_COMPONENT(CameraZoomTrigger)
public:
    /// Factor applied to the starting field of view.
    float targetSize = 2;
    float zoomDuration = 2;
    /// The main camera's field of view (degrees) on this component's first frame.
    float startSize = 0;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace lw
