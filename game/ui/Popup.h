#pragma once

#include <string>
// Popup: a panel that moves up into place from below the screen and back down out of it.

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class Popup final : public Component {
    LW_COMPONENT(Popup)
public:
    /// Heard as it moves into view.
    std::string showSound = "audio/effects/PopupOpen";
    float showVolume = 0.8f;
    static constexpr float UI_TRANSITION_DURATION = 0.75f;
    /// The height moved, in interface units (the reference screen height).
    static constexpr float SCREEN_HEIGHT = 1080;

    void Awake() override;
    void Show();
    void Hide();

private:
    float _restY = 0;
    TweenHandle _move;
};

} // namespace lw
