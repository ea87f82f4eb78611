/*
 * Preloads home behind the logo and then swaps the intro for it. Start begins the loads, the
 * animation and a timer. LoadHome, reached from the timer directly or from the mediator, lifts the
 * hold on activation and starts WaitForHome, which polls the load once a frame.
 */
#include "game/ui/QuillIntroView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "game/flow/SceneNames.h"

namespace lw {

LW_REGISTER_COMPONENT(QuillIntroView);

namespace {
constexpr float HOME_READY_PROGRESS = 0.98f;
} // namespace

void QuillIntroView::Reflect(Reflector& r) {
    r.Field("logoAnimation", logoAnimation);
    r.Field("logoDuration", logoDuration);
    r.Field("skipButton", skipButton);
}

void QuillIntroView::Start() {
    if (skipButton) _skipClick = skipButton->onClick.Subscribe([this] { OnSkipClick(); });
    SceneManager& scenes = Engine::Get().Scenes();
    if (!scenes.GetSceneByName(SceneNames::PERSISTENT_UI))
        scenes.LoadSceneAsync(SceneNames::PERSISTENT_UI, LoadSceneMode::Additive);
    gameIntroLoading = scenes.LoadSceneAsync(SceneNames::Home, LoadSceneMode::Additive);
    if (gameIntroLoading) gameIntroLoading->allowSceneActivation = false;
    if (logoAnimation) logoAnimation->Run(logoDuration, [this] { onAnimationFinished.Raise(); });
    // The timer bypasses the mediator, so the intro ends even with no logo and no skip button.
    // With the default logoDuration of 2.8 the animation is due 0.2 seconds before it.
    ExecuteDelayed(*this, INTRO_DURATION, [this] { LoadHome(); });
}

void QuillIntroView::OnDestroy() {
    if (skipButton) skipButton->onClick.Unsubscribe(_skipClick);
    View::OnDestroy();
}

void QuillIntroView::OnSkipClick() {
    onSkip.Raise();
}

void QuillIntroView::LoadHome() {
    // The timer, the skip and the animation's end may all arrive: home opens and the intro unloads once.
    if (_homeRequested) return;
    _homeRequested = true;
    Log::Info("[QuillIntroView::LoadHome] Opening home");
    if (gameIntroLoading) gameIntroLoading->allowSceneActivation = true;
    StartRoutine(WaitForHome());
}

Routine QuillIntroView::WaitForHome() {
    for (;;) {
        co_await WaitEndOfFrame();
        // A load that gave no operation counts as ready; otherwise the loop would wait for
        // something that cannot finish.
        if (!gameIntroLoading || gameIntroLoading->IsDone() || gameIntroLoading->Progress() >= HOME_READY_PROGRESS)
            break;
    }
    // Unloading the intro's own scene ends this routine with it.
    Engine::Get().Scenes().UnloadSceneAsync(SceneNames::QuillIntro);
}

} // namespace lw
