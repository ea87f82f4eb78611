/*
 * Lets the player choose one language from a set of buttons and slides the screen in and out. A
 * press travels from the button's onStatusChange to OnStatus, which sets the other buttons off and
 * raises onLanguageChanged. Init follows the same path for the language in use, so listeners must
 * be subscribed before it is called.
 */
#include "game/ui/LanguageView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

namespace lw {

LW_REGISTER_COMPONENT(LanguageView);

void LanguageView::Reflect(Reflector& r) {
    r.Field("languageButtons", languageButtons);
    r.Field("languageSettings", languageSettings);
    r.Field("mainContent", mainContent);
    r.Field("closeButton", closeButton);
    r.Field("_ease", _ease);
}

void LanguageView::Awake() {
    if (languageSettings) languageSettings->SetActive(false);
    UIScreenView::Awake();
}

void LanguageView::Start() {
    // Show may have run before Start and set the slide up already; a second Setup could then take
    // its places from content that is on the move.
    if (!_slide.IsSetUp()) _slide.Setup(languageSettings.Get(), mainContent.Get());
    if ((_close = closeButton.Get())) _closeClick = _close->onClick.Subscribe([this] { Close(); });
}

void LanguageView::OnDestroy() {
    for (auto& [button, handle] : _status) button->onStatusChange.Unsubscribe(handle);
    _status.clear();
    if (_close) _close->onClick.Unsubscribe(_closeClick);
    _close = nullptr;
    _slide.Cancel();
    UIScreenView::OnDestroy();
}

void LanguageView::Init(const std::string& locale) {
    // A filled list means an earlier Init has subscribed, so calling Init again does not make each
    // press report twice.
    if (_status.empty())
        for (auto& ref : languageButtons)
            if (LanguageButton* b = ref.Get())
                _status.emplace_back(b, b->onStatusChange.Subscribe(
                                            [this](LanguageButton& button, const std::string& l) { OnStatus(button, l); }));
    LanguageButton* chosen = nullptr;
    for (auto& ref : languageButtons)
        if (LanguageButton* b = ref.Get(); b && b->locale == locale) chosen = b;
    // When no button carries the locale, the looks stay as they are and nothing is announced.
    if (!chosen) return;
    chosen->SetOn();
    // SetOn raises no event, so OnStatus is called by hand to set the others off and announce the
    // locale.
    OnStatus(*chosen, chosen->locale);
}

void LanguageView::OnStatus(LanguageButton& button, const std::string& locale) {
    // Compares buttons and not locales, so one stays on even when a locale is repeated: with
    // buttons "en", "en" and "fr", Init("en") picks the second and sets the first and third off.
    for (auto& ref : languageButtons)
        if (LanguageButton* b = ref.Get(); b && b != &button) b->SetOff();
    onLanguageChanged.Raise(locale);
}

void LanguageView::Show() {
    // Asked for before its first frame: take the places now.
    if (!_slide.IsSetUp()) _slide.Setup(languageSettings.Get(), mainContent.Get());
    // The base Show, the request to hide the menu and the focus are all left to the slide's
    // callback, in that order.
    _slide.Show(*this, _ease, [this] {
        UIScreenView::Show();
        hideMenu.Raise();
        // Keyboard and gamepad players start on the first language they can choose.
        for (auto& ref : languageButtons)
            if (LanguageButton* b = ref.Get(); b && !b->IsActive() && b->off)
                if (Button* button = b->off->GetComponent<Button>()) {
                    Engine::Get().System<UISystem>().SetFocus(button);
                    break;
                }
    });
}

void LanguageView::Hide() {
    _slide.Hide(*this, _ease, [this] { UIScreenView::Hide(); });
}

} // namespace lw
