#pragma once
// QuillIntroView: the studio intro. On its first frame it loads the persistent interface and, held back, the
// home scene, and starts the logo animation; LoadHome lets home activate and unloads the intro's own scene once
// home is nearly in. The first of three things opens home: three seconds passing, the skip button, the end of
// the logo animation; the mediator makes sure only the first counts.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/View.h"
#include "game/ui/QMLogoAnimation.h"

namespace lw {

class AsyncOperation;

class QuillIntroView final : public View {
    LW_COMPONENT(QuillIntroView)
public:
    static constexpr float INTRO_DURATION = 3.0f;

    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;

    /// Bound to the skip button.
    void OnSkipClick();
    void LoadHome();

    Event<> onAnimationFinished;
    Event<> onSkip;
    std::shared_ptr<AsyncOperation> gameIntroLoading;

    /// The logo with its fogs, run over logoDuration seconds when the intro starts.
    Ref<QMLogoAnimation> logoAnimation;
    float logoDuration = 2.8f;
    /// The skip button (tapping anywhere on the intro presses it).
    Ref<Button> skipButton;

private:
    Routine WaitForHome();
    bool _homeRequested = false;
    EventHandle _skipClick = 0;
};

} // namespace lw
