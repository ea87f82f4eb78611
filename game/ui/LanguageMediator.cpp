/*
 * Connects the language view to the game: a chosen locale goes out as CHANGE_LANGUAGE, and both
 * the close button and the back action end in OnClose. The back action is added in Show and taken
 * away in Hide; OnRemove takes it away as well, for a screen removed while it is open.
 */
#include "game/ui/LanguageMediator.h"

#include "engine/core/Log.h"
#include "game/audio/AudioId.h"
#include "game/audio/AudioService.h"
#include "game/core/ServiceInterfaces.h"
#include "game/state/Language.h"
#include "game/state/UIState.h"

namespace lw {

void LanguageMediator::OnRegister() {
    UIScreenMediator::OnRegister();
    LanguageView& v = view();
    _changed = v.onLanguageChanged.Subscribe([this](const std::string& l) { OnLanguageChanged(l); });
    _close = v.onClose.Subscribe([this] { OnClose(); });
    _hideMenu = v.hideMenu.Subscribe([this] { Dispatch(EventId::UI_SCREENS_HIDE, std::vector<UIScreenId>{UIScreenId::Menu}); });
    // The screen announces the language in use once as it registers; that is no press, so no click.
    _announcing = true;
    // Must come after the subscriptions, because Init raises onLanguageChanged before it returns.
    // CHANGE_LANGUAGE therefore goes out once here with the current locale, provided a button
    // carries it.
    v.Init(Language::Instance().GetCurrent());
    _announcing = false;
}

void LanguageMediator::OnRemove() {
    LanguageView& v = view();
    v.onLanguageChanged.Unsubscribe(_changed);
    v.onClose.Unsubscribe(_close);
    v.hideMenu.Unsubscribe(_hideMenu);
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::OnRemove();
}

void LanguageMediator::Show() {
    if (auto* ui = TryGet<UIState>()) ui->AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this] { OnClose(); });
    UIScreenMediator::Show();
}

void LanguageMediator::Hide() {
    // Taken away before the base class hides the screen, so a back press from then on no longer
    // calls OnClose.
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    UIScreenMediator::Hide();
}

void LanguageMediator::OnLanguageChanged(const std::string& locale) {
    Log::Info("[LanguageMediator::OnLanguageChanged] Changing language={0}", locale);
    // A missing audio service or one of another type gives null from the cast; the click is then
    // left out and the language still changes.
    if (!_announcing)
        if (auto* audio = dynamic_cast<AudioService*>(TryGet<IAudioService>()))
            audio->PlayEffect(AudioId::UIButtonClickedStandard);
    Dispatch(EventId::CHANGE_LANGUAGE, locale);
}

void LanguageMediator::OnClose() {
    if (!acceptingInput()) return;
    Hide();
}

} // namespace lw
