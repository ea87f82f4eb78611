#pragma once
// RateUsView: the small rating dialogue of every fifth start. First it asks whether the player likes the game;
// yes leads to an invitation to rate it in the store, no to an invitation to tell the maker what to improve.
// Both invitations leave the game, so their yes buttons ask the parental gate first.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/FadeableCanvasGroup.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class RateUsView final : public UIScreenView {
    LW_COMPONENT(RateUsView)
public:
    Ref<FadeableCanvasGroup> content;
    Ref<FadeableCanvasGroup> likeUsPopup;
    Ref<FadeableCanvasGroup> rateUsPopup;
    Ref<FadeableCanvasGroup> supportPopup;
    Ref<Component> parentGate;
    Ref<Button> likeYesButton, likeNoButton, rateYesButton, rateNoButton, supportYesButton, supportNoButton;
    FadeableCanvasGroup* currentActive = nullptr;

    Event<> onLikeYes, onLikeNo, onRateYes, onRateNo, onSupportYes, onSupportNo;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show() override;
    void Hide() override;
    void ShowRatePopup();
    void ShowSupportPopup();
    void HideCurrentActive(std::function<void()> onContinue);
    /// Asks the parental gate; onSuccess runs only after a right answer (a wrong one leaves the popup up).
    void IfSuccededAgeVerificationExecute(std::function<void()> onSuccess);

private:
    void ShowPopup(FadeableCanvasGroup* popup, std::function<void()> onShown = {});
    std::vector<std::pair<Button*, EventHandle>> _clicks;
};

} // namespace lw
