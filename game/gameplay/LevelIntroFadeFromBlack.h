#pragma once
// LevelIntroFadeFromBlack: the standard level intro. The level fades in from black over FadeTime seconds with
// its translated title shown; the first touch after the fade lets the title go (after three seconds, over
// TextFadeOutTime), then the black and the title are switched off and onFinished runs. The level itself starts
// on its own first-touch rule, so a touch during the fade already starts the guide.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/gameplay/LevelIntroAnimationBase.h"

namespace lw {

class LevelIntroFadeFromBlack final : public LevelIntroAnimationBase {
    LW_COMPONENT(LevelIntroFadeFromBlack)
public:
    static constexpr float TITLE_HOLD = 3.0f;

    void Reflect(Reflector& r) override;
    void Update() override;
    void Run(std::function<void()> onFinished) override;

    void SetLevelTitle();
    void Continue();
    bool WaitingForTouch() const { return _waitForTouch; }

    float FadeTime = 4;
    float TextFadeOutTime = 0.5f;
    Ref<Image> blackOverlay;
    Ref<CanvasGroup> titleText;

private:
    Routine FadeRoutine();
    std::function<void()> _onFinished;
    bool _waitForTouch = false;
};

} // namespace lw
