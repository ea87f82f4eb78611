#pragma once
// BackButtonServiceComponent: watches the back key every frame. After an accepted press, presses within
// lockDuration seconds of real time are ignored, also while game time is frozen.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace lw {

class BackButtonServiceComponent final : public Component {
    LW_COMPONENT(BackButtonServiceComponent)
public:
    /// Answers whether the back key went down this frame. The default asks the engine's input (Escape, the
    /// platform's back key, a gamepad's B).
    using KeySource = std::function<bool()>;
    static void SetKeySource(KeySource source);
    static bool BackKeyDown();

    void Update() override;

    float lockDuration = 0.5f;
    float currentLockDelay = 1;
    Event<> onBackButtonPressed;
};

} // namespace lw
