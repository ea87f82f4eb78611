/*
 * Connects the settings view's events to the audio, saving, sign-in and link services, and writes
 * their state back into the view. OnRegister subscribes and fills in the switches, and OnRemove
 * undoes the subscriptions. Services are looked up at the moment of use, and most handlers carry
 * on or return quietly when one is absent. Closing this screen and hiding the menu go out as
 * dispatched events, not as direct calls.
 */
#include "game/ui/SettingsMediator.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/audio/AudioId.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"
#include "game/core/GameContext.h"
#include "game/core/ServiceInterfaces.h"
#include "game/services/OutboundLink.h"
#include "game/state/AssistOptions.h"
#include "game/state/ConfigService.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"

namespace lw {

void SettingsMediator::OnRegister() {
    UIScreenMediator::OnRegister();
    SettingsView& v = view();
    // One switch stands for two flags. Reading the music flag is enough, since SetSound gives both
    // the same value.
    if (auto* audio = TryGet<IAudioService>()) v.SetSoundState(audio->musicActive());
    v.SetAssistState(AssistOptions::TapToToggle(), AssistOptions::CalmLight());
    _close = v.onClose.Subscribe([this] { OnClose(); });
    _soundOn = v.onSoundOn.Subscribe([this] { OnSoundOn(); });
    _soundOff = v.onSoundOff.Subscribe([this] { OnSoundOff(); });
    _reset = v.onReset.Subscribe([this] { OnReset(); });
    _privacy = v.onPrivacyPolicy.Subscribe([this] { OnPrivacyPolicy(); });
    // The view raises this when its slide has ended, so the menu is not hidden while it is still
    // being pushed aside.
    _hideMenu = v.hideMenu.Subscribe([this] { Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Menu}); });
    _social = v.onToggleSocialLogin.Subscribe([this] { OnToggleSocialLogin(); });
    // The play aids go straight to AssistOptions and do not pass through Save.
    _tap = v.onTapToToggle.Subscribe([this](bool on) {
        PlayClick();
        AssistOptions::SetTapToToggle(on);
    });
    _calm = v.onCalmLight.Subscribe([this](bool on) {
        PlayClick();
        AssistOptions::SetCalmLight(on);
    });
    Dispatch(EventId::UI_TRANSITION_HIDE);
    v.SetSocialLoginVisible(true);
    auto* achievements = TryGet<IAchievementsService>();
    // Without the service the switch takes its signed-out look.
    v.SetSocialLoginToggle(achievements && achievements->userIsAuthenticated());
}

void SettingsMediator::OnRemove() {
    SettingsView& v = view();
    v.onClose.Unsubscribe(_close);
    v.onSoundOn.Unsubscribe(_soundOn);
    v.onSoundOff.Unsubscribe(_soundOff);
    v.onReset.Unsubscribe(_reset);
    v.onPrivacyPolicy.Unsubscribe(_privacy);
    v.hideMenu.Unsubscribe(_hideMenu);
    v.onToggleSocialLogin.Unsubscribe(_social);
    v.onTapToToggle.Unsubscribe(_tap);
    v.onCalmLight.Unsubscribe(_calm);
    // Repeated from Hide for a screen removed while still showing: the action captures this
    // mediator and must not stay registered after it.
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::OnRemove();
}

void SettingsMediator::Show() {
    // Back does the same as the close button, including its check of acceptingInput().
    if (auto* ui = TryGet<UIState>()) ui->AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this] { OnClose(); });
    UIScreenMediator::Show();
}

void SettingsMediator::Hide() {
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::Hide();
}

void SettingsMediator::PlayClick() {
    // The click needs the concrete AudioService; with another implementation of the interface it
    // is skipped.
    if (auto* audio = TryGet<IAudioService>())
        if (auto* service = dynamic_cast<AudioService*>(audio)) service->PlayEffect(AudioId::UIButtonClickedStandard);
}

void SettingsMediator::OnClose() {
    if (!acceptingInput()) return;
    PlayClick();
    // Through the bus, so the home screen that made room for settings comes back.
    Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Settings});
}

void SettingsMediator::OnSoundOn() {
    Log::Info("[SettingsMediator::OnSoundOn]");
    PlayClick();
    SetSound(true);
    Save();
}

void SettingsMediator::OnSoundOff() {
    Log::Info("[SettingsMediator::OnSoundOff]");
    // Requested before SetSound, while effects are still active, so that switching off has its
    // click too.
    PlayClick();
    SetSound(false);
    Save();
}

// Works on two layers: the active flags in the audio service, then the muting of managed sources
// and background music. Without the audio service it returns before either, so the layers cannot
// end up disagreeing.
void SettingsMediator::SetSound(bool active) {
    Log::Info("[SettingsMediator::SetSound] active={0}", std::string(active ? "True" : "False"));
    auto* audio = TryGet<IAudioService>();
    if (!audio) return;
    audio->SetEffectsActive(active);
    audio->SetMusicActive(active);
    auto* sources = TryGet<IManagedAudioSourceService>();
    auto* music = TryGet<IBackgroundMusicService>();
    if (active) {
        if (sources) sources->UnMute();
        if (music) music->UnMute();
    } else {
        if (sources) sources->Mute();
        if (music) music->Mute();
    }
}

void SettingsMediator::Save() {
    auto* audio = TryGet<IAudioService>();
    // The flags are read back from the service, so the saved state is what the service holds and
    // not what was asked for. With no audio service the old flags stay and the save is still
    // dispatched.
    auto& user = Get<UserState>();
    if (audio) {
        user.sfxActive = audio->effectsActive();
        user.musicActive = audio->musicActive();
    }
    Dispatch(EventId::SAVE_USER_STATE);
}

void SettingsMediator::OnReset() {
    PlayClick();
    Log::Info("reset user");
    Dispatch(EventId::RESET_USER);
}

std::string SettingsMediator::PrivacyUrl() {
    auto* config = TryGet<ConfigService>();
    std::string url = config ? config->GetGlobalString("url.privacyPolicy", "") : std::string();
    // Only a web page may open, never another kind of address from the configuration.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return {};
    return url;
}

void SettingsMediator::OnPrivacyPolicy() {
    PlayClick();
    // The one way out of the game: a web address from the configuration, after the parental gate.
    OutboundLink::Open(*context, "url.privacyPolicy");
}

// The switch is hidden for the whole exchange, so a second press cannot start another sign-in or
// sign-out on top of the first. Both branches bring it back in their callback.
void SettingsMediator::OnToggleSocialLogin() {
    auto* achievements = TryGet<IAchievementsService>();
    if (!achievements) return;
    SettingsView& v = view();
    v.SetSocialLoginVisible(false);
    // Both callbacks can run after the view is gone. They hold this token and must test alive
    // before calling view().
    auto life = v.GetObject().Life();
    if (achievements->userIsAuthenticated()) {
        achievements->LogOut();
        // Sign-out has no answer to wait for; the switch comes back once the service has settled.
        ExecuteDelayed(v, SIGN_OUT_SETTLE_SECONDS, [this, life, achievements] {
            if (!life->alive) return;
            // Asked again after the delay instead of assuming success: if the player is still
            // authenticated, the switch goes back to its signed-in look.
            view().SetSocialLoginToggle(achievements->userIsAuthenticated());
            view().SetSocialLoginVisible(true);
        });
    } else {
        achievements->LogIn([this, life](bool success) {
            if (!life->alive) return;
            // A refused sign-in comes through here as well, with false, so the switch returns as
            // signed out instead of staying hidden.
            view().SetSocialLoginToggle(success);
            view().SetSocialLoginVisible(true);
        });
    }
}

} // namespace lw
