/*
 * Folds two view events into one request: both subscriptions lead to Continue, which calls
 * LoadHome while _acceptingInput is set.
 */
#include "game/ui/QuillIntroMediator.h"

#include "game/ui/QuillIntroView.h"

namespace lw {

void QuillIntroMediator::OnRegister() {
    auto& view = ViewAs<QuillIntroView>();
    _finishedHandle = view.onAnimationFinished.Subscribe([this] { Continue(); });
    _skipHandle = view.onSkip.Subscribe([this] { Continue(); });
    _acceptingInput = true;
}

void QuillIntroMediator::OnRemove() {
    auto& view = ViewAs<QuillIntroView>();
    view.onAnimationFinished.Unsubscribe(_finishedHandle);
    view.onSkip.Unsubscribe(_skipHandle);
}

void QuillIntroMediator::Continue() {
    if (!_acceptingInput) return;
    // Cleared before the call, so an event arriving during LoadHome already finds the door shut.
    _acceptingInput = false;
    ViewAs<QuillIntroView>().LoadHome();
}

} // namespace lw
