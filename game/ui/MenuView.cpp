/*
 * Slides the side menu in from the left and out again, and turns its buttons' clicks into the
 * view's events. Start records where the content rests and parks it at -WIDTH; Show and Hide then
 * move it between those two places through MoveTo, which reports the end of a move through its
 * callback.
 */
#include "game/ui/MenuView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"

namespace lw {

LW_REGISTER_COMPONENT(MenuView);

void MenuView::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("settingsButton", settingsButton);
    r.Field("mapButton", mapButton);
    r.Field("languageButton", languageButton);
    r.Field("moreAppsButton", moreAppsButton);
    r.Field("soundtrackButton", soundtrackButton);
    r.Field("creditsButton", creditsButton);
    r.Field("achievementsButton", achievementsButton);
    r.Field("returnFocus", returnFocus);
}

void MenuView::Start() {
    auto hook = [this](Ref<Button>& b, void (MenuView::*fn)()) {
        if (Button* button = b.Get())
            _clicks.emplace_back(button, button->onClick.Subscribe([this, fn] { (this->*fn)(); }));
    };
    hook(settingsButton, &MenuView::OnSettings);
    hook(mapButton, &MenuView::OnMap);
    hook(languageButton, &MenuView::OnLanguage);
    hook(moreAppsButton, &MenuView::OnMoreApps);
    hook(soundtrackButton, &MenuView::OnSoundtrack);
    hook(creditsButton, &MenuView::OnCredits);
    hook(achievementsButton, &MenuView::OnAchievements);
    if (RectTransform* c = content.Get()) {
        c->GetObject().SetActive(false);
        // The resting place must be read before the content is moved away. Content laid out at x =
        // 0 gives _startPos.x = 0, is parked at -WIDTH, and is brought back to 0 by Show.
        _startPos = c->anchoredPosition;
        c->anchoredPosition.x = -WIDTH;
    }
}

void MenuView::OnDestroy() {
    for (auto& [button, handle] : _clicks) button->onClick.Unsubscribe(handle);
    _clicks.clear();
    UIScreenView::OnDestroy();
}

void MenuView::MoveTo(float x, std::function<void()> done) {
    RectTransform* c = content.Get();
    // One move replaces another. The new one starts from the content's current x, so a Hide
    // halfway through a Show turns back from there without a jump.
    _move.Kill();
    // With no content there is nothing to move, so the callback runs at once and onShown or
    // onHidden is still raised.
    if (!c) {
        done();
        return;
    }
    // Runs on unscaled time, so the menu still moves when game time is slowed or stopped. The link
    // ties the tween to the content, whose raw pointer both lambdas hold.
    _move = Tweens::To([c] { return c->anchoredPosition.x; }, [c](float v) { c->anchoredPosition.x = v; }, x,
                       UI_TRANSITION_DURATION)
                .SetEase(Ease::InOutCubic)
                .SetUnscaled()
                .SetLink(*c)
                .OnComplete(std::move(done));
}

void MenuView::Show() {
    // Activated before the move, since Start and every finished Hide leave the content inactive.
    if (RectTransform* c = content.Get()) c->GetObject().SetActive(true);
    if (settingsButton) Engine::Get().System<UISystem>().SetFocus(settingsButton.Get());
    MoveTo(_startPos.x, [this] { onShown.Raise(); });
}

void MenuView::Hide() {
    MoveTo(-WIDTH, [this] {
        onHidden.Raise();
        // Switched off only after onHidden has been raised, so listeners of that event still find
        // the content active.
        if (RectTransform* c = content.Get()) c->GetObject().SetActive(false);
        // Back to the menu button, unless another screen (the parental gate) has taken the focus meanwhile.
        UISystem& ui = Engine::Get().System<UISystem>();
        if (returnFocus && !ui.Focused()) ui.SetFocus(returnFocus.Get());
    });
}

} // namespace lw
