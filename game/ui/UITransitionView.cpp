/*
 * Runs the cover's fades as routines, with at most one sequence under way. Show and Hide both stop
 * the running sequence, jump to the look their fade starts from and start anew, so an interrupted
 * fade never raises its event. The end look is set before the event is raised.
 */
#include "game/ui/UITransitionView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(UITransitionView);

void UITransitionView::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("canvasGroup", canvasGroup);
    r.Field("nightmiteAnimation", nightmiteAnimation);
}

void UITransitionView::StopSequence() {
    if (_sequence) StopRoutine(_sequence);
    _sequence = 0;
    if (canvasGroup) canvasGroup->ResetTween();
}

void UITransitionView::SetHiddenLook() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (content) content->SetActive(false);
}

void UITransitionView::SetShownLook() {
    if (canvasGroup) canvasGroup->SetAlpha(1);
    if (content) content->SetActive(true);
    if (nightmiteAnimation) nightmiteAnimation->SetActive(true);
}

void UITransitionView::Show() {
    StopSequence();
    SetHiddenLook();
    _sequence = StartRoutine(ShowSequence());
}

void UITransitionView::Hide() {
    StopSequence();
    SetShownLook();
    _sequence = StartRoutine(HideSequence());
}

Routine UITransitionView::ShowSequence() {
    co_await NextFrame();
    if (content) content->SetActive(true);
    // Without a canvas group there is no fade to report back, so it counts as done; otherwise the
    // wait below would never end.
    _fadeDone = !canvasGroup;
    if (canvasGroup) canvasGroup->FadeTo(1, TRANSITION_DURATION, [this] { _fadeDone = true; });
    co_await WaitUntil([this] { return _fadeDone; });
    SetShownLook();
    // Cleared before the event, so a handler that calls Hide at once does not stop the routine it
    // is running in, and the new routine's id is not overwritten afterwards.
    _sequence = 0;
    onShown.Raise();
}

Routine UITransitionView::HideSequence() {
    if (nightmiteAnimation) nightmiteAnimation->SetActive(false);
    co_await NextFrame();
    co_await WaitRealSeconds(TRANSITION_DURATION);
    _fadeDone = !canvasGroup;
    if (canvasGroup) canvasGroup->FadeTo(0, TRANSITION_DURATION, [this] { _fadeDone = true; });
    co_await WaitUntil([this] { return _fadeDone; });
    SetHiddenLook();
    _sequence = 0;
    onHidden.Raise();
}

} // namespace lw
