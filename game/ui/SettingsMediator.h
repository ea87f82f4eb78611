#pragma once
// SettingsMediator: the settings screen's logic. Sound on and off switch effects and music together (faded by
// their services) and are saved; the reset (behind the gate) wipes the store; the sign-in switch signs in or
// out of the game service and hides itself until the answer; the play aids apply at once.

#include <string>

#include "game/ui/SettingsView.h"
#include "game/ui/UIScreenMediator.h"

namespace lw {

class SettingsMediator final : public UIScreenMediator {
public:
    static constexpr const char* BACK_BUTTON_ACTION_ID = "settings";
    /// The privacy policy page's path on the maker's site; the whole address is the setting "url.privacyPolicy".
    static constexpr const char* PRIVACY_PATH = "/privacy-policy-apps/";
    static constexpr float SIGN_OUT_SETTLE_SECONDS = 5.0f;

    UIScreenId screenId() const override { return UIScreenId::Settings; }
    void OnRegister() override;
    void OnRemove() override;
    void Show() override;
    void Hide() override;

    /// The configured privacy policy address; empty unless it is a web address.
    std::string PrivacyUrl();

private:
    SettingsView& view() const { return ViewAs<SettingsView>(); }
    void OnClose();
    void OnSoundOn();
    void OnSoundOff();
    void SetSound(bool active);
    void Save();
    void OnReset();
    void OnPrivacyPolicy();
    void OnToggleSocialLogin();
    void PlayClick();

    EventHandle _close = 0, _soundOn = 0, _soundOff = 0, _reset = 0, _privacy = 0, _hideMenu = 0, _social = 0,
                _tap = 0, _calm = 0;
};

} // namespace lw
