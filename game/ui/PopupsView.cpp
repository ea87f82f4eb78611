/*
 * Decides from the number of game starts whether the apps popup opens, and handles its two
 * buttons. Setup makes the choice, brings in the background and raises onShow; activePopup then
 * tells Close what to hide. The more-apps button has to pass the parental gate before onMoreApps
 * is raised.
 */
#include "game/ui/PopupsView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"
#include "game/audio/UISounds.h"
#include "game/ui/FadeableCanvasGroup.h"
#include "game/ui/IParentalGate.h"

namespace lw {

LW_REGISTER_COMPONENT(PopupsView);

void PopupsView::Reflect(Reflector& r) {
    r.Field("background", background);
    r.Field("apps", apps);
    r.Field("parentGate", parentGate);
    r.Field("moreAppsButton", moreAppsButton);
    r.Field("closeButton", closeButton);
}

void PopupsView::Start() {
    if (Button* b = moreAppsButton.Get()) _clicks.emplace_back(b, b->onClick.Subscribe([this] {
        PlayClick();
        OnMoreApps();
    }));
    if (Button* b = closeButton.Get()) _clicks.emplace_back(b, b->onClick.Subscribe([this] {
        PlayClick();
        Close();
    }));
}

void PopupsView::OnDestroy() {
    for (auto& [button, handle] : _clicks)
        if (button && button->GetObject().Life()->alive) button->onClick.Unsubscribe(handle);
    _clicks.clear();
    View::OnDestroy();
}

void PopupsView::Awake() {
    // The scene's alpha is read here because Setup later sets it to 0 and needs the old value as
    // the target of the fade.
    if (background)
        if (auto* fade = background->GetComponent<FadeableCanvasGroup>()) _backgroundAlpha = fade->Alpha();
    View::Awake();
}

void PopupsView::Setup(int gameStarts) {
    Log::Info("gamestarts: {0}", gameStarts);
    activePopup = nullptr;
    // Starts 7 and 14 leave no remainder and open the popup, while 8 leaves 1 and does not. A
    // count of 0 would open it too.
    if (gameStarts % GAMESTARTS_FOR_APPS_POPUP == 0) activePopup = apps.Get();
    if (!activePopup) return;
    if (background) {
        background->SetActive(true);
        if (auto* fade = background->GetComponent<FadeableCanvasGroup>()) {
            fade->SetAlpha(0);
            const float target = _backgroundAlpha;
            // The fade runs from 0.5 to 1.25 seconds, while the popup waits 0.75 and settles at
            // 1.5, so the background is in place first.
            ExecuteDelayed(*this, 0.5f, [fade, target] { fade->FadeTo(target, Popup::UI_TRANSITION_DURATION, [] {}); });
        }
    }
    activePopup->Show();
    if (Engine::Exists() && moreAppsButton) Engine::Get().System<UISystem>().SetFocus(moreAppsButton.Get());
    onShow.Raise();
}

void PopupsView::OnMoreApps() {
    Log::Info("OnMoreApps");
    // The cast gives null both for an unset reference and for a component that is no
    // IParentalGate, so one check covers both.
    auto* gate = dynamic_cast<IParentalGate*>(parentGate.Get());
    if (!gate) {
        // No gate in the scene: nothing may leave the game.
        Close();
        return;
    }
    gate->Show(
        [this] {
            onMoreApps.Raise();
            Close();
        },
        [this] { Close(); }, [this] { Close(); });
}

void PopupsView::Close() {
    // The popup still slides out after this call, whereas the background disappears at once.
    if (activePopup) activePopup->Hide();
    if (background) background->SetActive(false);
}

} // namespace lw
