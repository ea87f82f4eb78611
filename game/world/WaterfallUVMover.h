#pragma once
// Scrolls a waterfall's texture downwards without end; the texture wraps.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace lw {

class WaterfallUVMover final : public Component {
    LW_COMPONENT(WaterfallUVMover)
public:
    /// Texture units per second.
    float speed = 0.75f;
    /// The object's renderer, found on the first frame.
    Ref<Renderer> renderer;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
};

} // namespace lw
