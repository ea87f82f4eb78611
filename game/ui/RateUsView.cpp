/*
 * Runs the dialogue as a chain of fades over one content group and three popups, with
 * currentActive naming the popup in front. Show fades in the content, then the first popup, and
 * only then calls the base Show. A later popup appears once the one before it has faded out.
 * Button clicks leave as events for the mediator, which calls back to choose the next step.
 */
#include "game/ui/RateUsView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UISystem.h"
#include "game/services/QMGateView.h"
#include "game/ui/IParentalGate.h"

namespace lw {

LW_REGISTER_COMPONENT(RateUsView);

void RateUsView::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("likeUsPopup", likeUsPopup);
    r.Field("rateUsPopup", rateUsPopup);
    r.Field("supportPopup", supportPopup);
    r.Field("parentGate", parentGate);
    r.Field("likeYesButton", likeYesButton);
    r.Field("likeNoButton", likeNoButton);
    r.Field("rateYesButton", rateYesButton);
    r.Field("rateNoButton", rateNoButton);
    r.Field("supportYesButton", supportYesButton);
    r.Field("supportNoButton", supportNoButton);
}

void RateUsView::Awake() {
    // The dialogue waits hidden; the mediator shows it when start-up asks for it.
    for (Ref<FadeableCanvasGroup>* popup : {&content, &likeUsPopup, &rateUsPopup, &supportPopup})
        if (FadeableCanvasGroup* p = popup->Get()) p->GetObject().SetActive(false);
    UIScreenView::Awake();
}

void RateUsView::Start() {
    // Skips a missing button and keeps the handle for OnDestroy. The event is captured by
    // reference, so it must be a member of this view and not a local.
    auto click = [this](Ref<Button>& b, Event<>& e) {
        if (Button* button = b.Get()) _clicks.emplace_back(button, button->onClick.Subscribe([&e] { e.Raise(); }));
    };
    click(likeYesButton, onLikeYes);
    click(likeNoButton, onLikeNo);
    click(rateYesButton, onRateYes);
    click(rateNoButton, onRateNo);
    click(supportYesButton, onSupportYes);
    click(supportNoButton, onSupportNo);
}

void RateUsView::OnDestroy() {
    for (auto& [button, handle] : _clicks) button->onClick.Unsubscribe(handle);
    _clicks.clear();
    UIScreenView::OnDestroy();
}

void RateUsView::ShowPopup(FadeableCanvasGroup* popup, std::function<void()> onShown) {
    // A missing popup counts as shown, so the chain goes on without it.
    if (!popup) {
        if (onShown) onShown();
        return;
    }
    // Zeroed before activation, or the popup could appear for a moment at the alpha left from its
    // last use.
    popup->SetAlpha(0);
    popup->GetObject().SetActive(true);
    popup->FadeIn(std::move(onShown));
}

void RateUsView::Show() {
    ShowPopup(content.Get(), [this] {
        currentActive = likeUsPopup.Get();
        ShowPopup(currentActive, [this] {
            // Waits for both fades, so the base class learns of the screen when the first question
            // is fully visible.
            UIScreenView::Show();
            if (likeYesButton) Engine::Get().System<UISystem>().SetFocus(likeYesButton.Get());
        });
    });
}

void RateUsView::Hide() {
    FadeableCanvasGroup* whole = content.Get();
    if (!whole) {
        UIScreenView::Hide();
        return;
    }
    whole->SetAlpha(1);
    whole->FadeOut([this, whole] {
        whole->GetObject().SetActive(false);
        UIScreenView::Hide();
    });
}

void RateUsView::HideCurrentActive(std::function<void()> onContinue) {
    FadeableCanvasGroup* popup = currentActive;
    // Cleared before the fade starts: a second call during the fade finds nothing active and runs
    // its continuation at once, instead of fading the same popup twice.
    currentActive = nullptr;
    if (!popup) {
        if (onContinue) onContinue();
        return;
    }
    popup->FadeOut([popup, onContinue = std::move(onContinue)] {
        popup->GetObject().SetActive(false);
        if (onContinue) onContinue();
    });
}

void RateUsView::ShowRatePopup() {
    HideCurrentActive([this] {
        currentActive = rateUsPopup.Get();
        ShowPopup(currentActive);
    });
}

void RateUsView::ShowSupportPopup() {
    HideCurrentActive([this] {
        currentActive = supportPopup.Get();
        ShowPopup(currentActive);
    });
}

void RateUsView::IfSuccededAgeVerificationExecute(std::function<void()> onSuccess) {
    // The cast gives null both for an unset field and for a component that is no gate; the shared
    // gate is tried next. With neither, onSuccess is dropped and nothing opens.
    IParentalGate* gate = dynamic_cast<IParentalGate*>(parentGate.Get());
    if (!gate) gate = QMGateView::Find();
    if (!gate) return;
    gate->Show(std::move(onSuccess), [] {}, [] {});
}

} // namespace lw
