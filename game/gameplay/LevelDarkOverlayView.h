#pragma once
// LevelDarkOverlayView: the darkness over a level whose light is running out. FadeToBlack darkens the screen
// over the seconds of light left; CancelFade lifts it again.

#include "engine/core/Ref.h"
#include "game/core/View.h"
#include "game/ui/FadeableCanvasGroup.h"

namespace lw {

class LevelDarkOverlayView final : public View {
    LW_COMPONENT(LevelDarkOverlayView)
public:
    static constexpr float CANCEL_DURATION = 0.5f;

    void Reflect(Reflector& r) override;
    void FadeToBlack(float duration);
    void CancelFade(float duration);

    Ref<FadeableCanvasGroup> overlay;
};

} // namespace lw
