#pragma once
// Tutorial: the first lesson, a hand pressing the screen. It comes up a second after the level starts (the
// hand appears, then presses in a loop) and, from four seconds on, fades on the first tap; it stays in place,
// invisible, so later taps change nothing.

#include "engine/core/Ref.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace lw {

class Tutorial final : public Component {
    LW_COMPONENT(Tutorial)
public:
    static constexpr float SHOW_DELAY = 1.0f;
    static constexpr float ACCEPT_DELAY = 4.0f;
    static constexpr float FADE_DURATION = 0.5f;

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowTutorial();
    /// Bound to the tutorial's button.
    void OnClick();
    bool AcceptingInput() const { return _acceptingInput; }

    Ref<Object> content;
    Ref<Image> background;
    Ref<SkeletonGraphic> tutorialAnimation;
    Ref<CanvasGroup> tutorialGroup;
    /// The button over the whole screen that takes the tap.
    Ref<Button> button;

private:
    bool _acceptingInput = false;
    EventHandle _click = 0;
};

} // namespace lw
