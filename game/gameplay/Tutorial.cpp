/*
 * Shows a tutorial overlay after a delay and fades it out on a press. Start hides the content and
 * sets two separate timers, one for showing it and one for accepting input. Presses arrive from
 * the button and from Update, and both lead to OnClick, which ignores them until the second timer
 * has run.
 */
#include "game/gameplay/Tutorial.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"

namespace lw {

LW_REGISTER_COMPONENT(Tutorial);

void Tutorial::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("background", background);
    r.Field("tutorialAnimation", tutorialAnimation);
    r.Field("tutorialGroup", tutorialGroup);
    r.Field("button", button);
}

void Tutorial::Start() {
    if (content) content->SetActive(false);
    if (button) _click = button->onClick.Subscribe([this] { OnClick(); });
    ExecuteDelayed(*this, SHOW_DELAY, [this] { ShowTutorial(); });
    ExecuteDelayed(*this, ACCEPT_DELAY, [this] { _acceptingInput = true; });
}

// The click handler captures this, so it must not outlive the component.
void Tutorial::OnDestroy() {
    if (button) button->onClick.Unsubscribe(_click);
}

void Tutorial::Update() {
    // The tap that teaches is the same press that flies the guide: a press anywhere counts, the button too.
    if (Input::PointerPressed() && content && content->ActiveSelf()) OnClick();
}

void Tutorial::ShowTutorial() {
    if (content) content->SetActive(true);
    if (Image* bg = background.Get()) {
        // The alpha set in the scene is the target: a background at 0.6 fades from 0 to 0.6, not
        // to full opacity.
        const float alpha = bg->color.a;
        Tweens::Fade(*bg, alpha, FADE_DURATION).FromValue(0.0f).SetEase(Ease::Linear);
    }
    if (SkeletonGraphic* hand = tutorialAnimation.Get()) {
        const float alpha = hand->color.a;
        Tweens::Fade(*hand, alpha, FADE_DURATION).FromValue(0.0f).SetEase(Ease::Linear);
        if (AnimationState* state = hand->State()) {
            state->SetAnimation(0, "finger-appear", false);
            // Queued on the same track, so the loop takes over once the appearing animation has
            // played.
            state->AddAnimation(0, "finger-press-loop", true, 0);
        }
    }
}

// Each part fades on its own, so any that the scene left unset is simply skipped.
void Tutorial::OnClick() {
    if (!_acceptingInput) return;
    if (CanvasGroup* group = tutorialGroup.Get()) Tweens::Fade(*group, 0, FADE_DURATION).SetEase(Ease::Linear);
    if (Image* bg = background.Get()) Tweens::Fade(*bg, 0, FADE_DURATION).SetEase(Ease::Linear);
    if (SkeletonGraphic* hand = tutorialAnimation.Get()) Tweens::Fade(*hand, 0, FADE_DURATION).SetEase(Ease::Linear);
}

} // namespace lw
