#pragma once
// InitView: on its first frame removes the boot camera and starts loading the studio intro.

#include "engine/core/Ref.h"
#include "game/core/View.h"

namespace lw {

class InitView final : public View {
    LW_COMPONENT(InitView)
public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void LoadNextScene();

    /// The camera that renders the boot scene only.
    Ref<Object> cameraObject;
};

} // namespace lw
