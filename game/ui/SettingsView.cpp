/*
 * Slides the settings panel in and out through a ScreenSlide and turns button and toggle input
 * into events for the mediator. Start wires the widgets and keeps handles for OnDestroy, while the
 * Set methods carry state the other way, from the mediator to the widgets. The base Show and Hide
 * run at the end of a slide, not at its start. Missing widgets are skipped, so a scene may leave
 * some out.
 */
#include "game/ui/SettingsView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "game/services/QMGateView.h"
#include "game/ui/IParentalGate.h"
#include "game/ui/SimpleToggle.h"

namespace lw {

LW_REGISTER_COMPONENT(SettingsView);

void SettingsView::Reflect(Reflector& r) {
    r.Field("settings", settings);
    r.Field("mainContent", mainContent);
    r.Field("soundOnToggle", soundOnToggle);
    r.Field("soundOffToggle", soundOffToggle);
    r.Field("socialLoginToggle", socialLoginToggle);
    r.Field("socialLoginButton", socialLoginButton);
    r.Field("gateView", gateView);
    r.Field("closeButton", closeButton);
    r.Field("resetButton", resetButton);
    r.Field("privacyButton", privacyButton);
    r.Field("tapToToggleToggle", tapToToggleToggle);
    r.Field("calmLightToggle", calmLightToggle);
    r.Field("_ease", _ease);
}

void SettingsView::Awake() {
    // Inactive from the outset, so the panel is not seen at its authored place before Setup parks
    // it.
    if (settings) settings->SetActive(false);
    UIScreenView::Awake();
}

void SettingsView::Start() {
    // Show may have done this already. A second Setup could record content and camera in mid-slide
    // as their resting places, and would deactivate a panel that is on its way in.
    if (!_slide.IsSetUp()) _slide.Setup(settings.Get(), mainContent.Get());
    auto click = [this](Ref<Button>& b, std::function<void()> fn) {
        if (Button* button = b.Get()) _clicks.emplace_back(button, button->onClick.Subscribe(std::move(fn)));
    };
    click(closeButton, [this] { Close(); });
    click(resetButton, [this] { OnReset(); });
    click(privacyButton, [this] { OnPrivacyPolicy(); });
    // The button raises no event of its own. It hands the press to the toggle, whose onClicked is
    // subscribed below.
    click(socialLoginButton, [this] {
        if (socialLoginToggle) socialLoginToggle->OnClick();
    });
    if (socialLoginToggle)
        socialLoginToggle->onClicked.Subscribe([this] {
            // Presses that arrive while the view is disabled or inactive are dropped.
            if (IsActiveAndEnabled()) onToggleSocialLogin.Raise();
        });
    // The counterpart of click for toggles: the handler also receives the new value, and the
    // handle goes into _changes.
    auto change = [this](Ref<Toggle>& t, std::function<void(bool)> fn) {
        if (Toggle* toggle = t.Get()) _changes.emplace_back(toggle, toggle->onValueChanged.Subscribe(std::move(fn)));
    };
    // Each sound toggle speaks only when it is the one switched on.
    change(soundOnToggle, [this](bool on) {
        if (on) OnSoundOn();
    });
    change(soundOffToggle, [this](bool on) {
        if (on) OnSoundOff();
    });
    change(tapToToggleToggle, [this](bool on) { onTapToToggle.Raise(on); });
    change(calmLightToggle, [this](bool on) { onCalmLight.Raise(on); });
}

void SettingsView::OnDestroy() {
    for (auto& [button, handle] : _clicks) button->onClick.Unsubscribe(handle);
    for (auto& [toggle, handle] : _changes) toggle->onValueChanged.Unsubscribe(handle);
    _clicks.clear();
    _changes.clear();
    // The slide's completion callbacks capture this view, so a slide under way is stopped before
    // the view goes.
    _slide.Cancel();
    UIScreenView::OnDestroy();
}

void SettingsView::Show() {
    // Asked for before its first frame: take the places now.
    if (!_slide.IsSetUp()) _slide.Setup(settings.Get(), mainContent.Get());
    // All of this waits for the slide's end. The menu in particular has to stay visible until
    // then, because it may be the content being pushed aside.
    _slide.Show(*this, _ease, [this] {
        UIScreenView::Show();
        hideMenu.Raise();
        // Keyboard and gamepad players start on the sound switch.
        if (soundOnToggle) Engine::Get().System<UISystem>().SetFocus(soundOnToggle.Get());
    });
}

void SettingsView::Hide() {
    // The base Hide runs from the slide's completion, just before ScreenSlide deactivates the
    // panel.
    _slide.Hide(*this, _ease, [this] { UIScreenView::Hide(); });
}

// The two toggles are written as opposites, so one of them is on in either state: false switches
// the on toggle off and the off toggle on.
void SettingsView::SetSoundState(bool isSoundActive) {
    if (soundOnToggle) soundOnToggle->SetIsOn(isSoundActive, false);
    if (soundOffToggle) soundOffToggle->SetIsOn(!isSoundActive, false);
}

void SettingsView::SetSocialLoginVisible(bool isVisible) {
    if (socialLoginToggle) socialLoginToggle->GetObject().SetActive(isVisible);
}

void SettingsView::SetSocialLoginToggle(bool isLoggedIn) {
    // The on-look is the invitation to sign in, so it shows while the player is signed out.
    if (socialLoginToggle) socialLoginToggle->Set(!isLoggedIn);
}

void SettingsView::SetAssistState(bool tapToToggle, bool calmLight) {
    if (tapToToggleToggle) tapToToggleToggle->SetIsOn(tapToToggle, false);
    if (calmLightToggle) calmLightToggle->SetIsOn(calmLight, false);
}

void SettingsView::ShowGateAndContinueWith(std::function<void()> onGateSuccess) {
    // The scene's own gate, else the one over every screen.
    IParentalGate* gate = dynamic_cast<IParentalGate*>(gateView.Get());
    if (!gate) gate = QMGateView::Find();
    // Without a gate nothing a grown-up must decide can happen.
    if (!gate) return;
    // Only the first callback does anything; the gate's other outcomes leave the settings as they
    // were.
    gate->Show(std::move(onGateSuccess), [] {}, [] {});
}

void SettingsView::OnReset() {
    // The event is raised from the gate's success callback alone, so the mediator can dispatch the
    // reset without asking again.
    ShowGateAndContinueWith([this] { onReset.Raise(); });
}

void SettingsView::OnPrivacyPolicy() {
    // The link asks the gate itself before it leaves the game.
    onPrivacyPolicy.Raise();
}

} // namespace lw
