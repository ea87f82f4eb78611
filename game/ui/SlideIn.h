#pragma once

#include <string>
// SlideIn: a panel that slides down into place from above and back up out of it.

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class SlideIn final : public Component {
    LW_COMPONENT(SlideIn)
public:
    /// Heard as it moves into view.
    std::string showSound = "audio/effects/SlideIn";
    float showVolume = 0.8f;
    static constexpr float UI_TRANSITION_DURATION = 0.75f;
    static constexpr float SLIDE_DISTANCE = 300;

    void Awake() override;
    /// alreadyActive: the panel was left open last time and appears in place without moving.
    void Show(bool alreadyActive);
    void Hide();

private:
    float _restY = 0;
    TweenHandle _move;
};

} // namespace lw
