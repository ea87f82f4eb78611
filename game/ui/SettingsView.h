#pragma once
// SettingsView: the settings screen. One switch for all sound, the difficulty choice (its own view inside),
// the play aids, the game-service sign-in switch, the reset of all progress and the privacy policy link; the
// last two are for grown-ups and open only after the parental gate. The screen slides in from the side menu
// (ScreenSlide) and reports each press as an event for its mediator.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/ui/ScreenSlide.h"
#include "game/ui/SimpleToggle.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class SettingsView final : public UIScreenView {
    LW_COMPONENT(SettingsView)
public:
    static constexpr float UI_TRANSITION_DURATION = ScreenSlide::UI_TRANSITION_DURATION;
    static constexpr float CAMER_MOVEMNET_DISTANCE = ScreenSlide::CAMER_MOVEMNET_DISTANCE;

    Event<> onClose, onSoundOn, onSoundOff, onReset, onPrivacyPolicy, hideMenu, onToggleSocialLogin;
    Event<bool> onTapToToggle, onCalmLight;

    Ref<Object> settings;
    Ref<Object> mainContent;
    Ref<Toggle> soundOnToggle;
    Ref<Toggle> soundOffToggle;
    Ref<SimpleToggle> socialLoginToggle;
    Ref<Button> socialLoginButton;
    Ref<Component> gateView;
    Ref<Button> closeButton;
    Ref<Button> resetButton;
    Ref<Button> privacyButton;
    Ref<Toggle> tapToToggleToggle;
    Ref<Toggle> calmLightToggle;
    Ease _ease = Ease::InOutCubic;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show() override;
    void Hide() override;
    void CancelCurrentTransition() override { _slide.Cancel(); }

    void SetSoundState(bool isSoundActive);
    void SetSocialLoginVisible(bool isVisible);
    void SetSocialLoginToggle(bool isLoggedIn);
    void SetAssistState(bool tapToToggle, bool calmLight);
    /// Asks the parental gate; onGateSuccess runs only after a right answer.
    void ShowGateAndContinueWith(std::function<void()> onGateSuccess);
    void Close() { onClose.Raise(); }
    void OnSoundOn() { onSoundOn.Raise(); }
    void OnSoundOff() { onSoundOff.Raise(); }
    /// Wipes everything: a grown-up's decision, behind the gate.
    void OnReset();
    /// Leaves the game (the link asks the parental gate first).
    void OnPrivacyPolicy();

private:
    ScreenSlide _slide;
    std::vector<std::pair<Button*, EventHandle>> _clicks;
    std::vector<std::pair<Toggle*, EventHandle>> _changes;
};

} // namespace lw
