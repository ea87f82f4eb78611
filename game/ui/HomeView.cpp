#include "game/ui/HomeView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UISystem.h"
#include "game/audio/UISounds.h"

namespace lw {

LW_REGISTER_COMPONENT(HomeView);

void HomeView::Reflect(Reflector& r) {
    r.Field("tutorialLockedItems", tutorialLockedItems);
    r.Field("content", content);
    r.Field("skeletonGraphic", skeletonGraphic);
    r.Field("startButton", startButton);
    r.Field("settingsButton", settingsButton);
    r.Field("worldmapButton", worldmapButton);
}

void HomeView::Start() {
    auto hook = [this](Ref<Button>& b, void (HomeView::*fn)()) {
        if (Button* button = b.Get())
            _clicks.emplace_back(button, button->onClick.Subscribe([this, fn] { (this->*fn)(); }));
    };
    hook(startButton, &HomeView::OnStart);
    hook(settingsButton, &HomeView::OnSettings);
    hook(worldmapButton, &HomeView::OnWorldmap);
    if (startButton) Engine::Get().System<UISystem>().SetFocus(startButton.Get());
}

void HomeView::OnDestroy() {
    for (auto& [button, handle] : _clicks) button->onClick.Unsubscribe(handle);
    _clicks.clear();
    UIScreenView::OnDestroy();
}

void HomeView::OnStart() {
    if (_startClicked) return;
    _startClicked = true;
    PlayUISound(AudioId::StartAnimation);
    AnimationState* state = skeletonGraphic ? skeletonGraphic->State() : nullptr;
    if (!state) {
        // No creature to wake: start at once.
        onStart.Raise();
        _startClicked = false;
        return;
    }
    auto entry = state->SetAnimation(0, WAKE_ANIMATION, false);
    state->AddAnimation(0, AWAKE_ANIMATION, true, 0);
    auto life = GetObject().Life();
    entry->onComplete.Subscribe([this, life](TrackEntry&) {
        if (!life->alive || !_startClicked) return;
        onStart.Raise();
        _startClicked = false;
    });
}

void HomeView::Show() {
    FadeableCanvasGroup* fader = content.Get();
    if (!fader) {
        onShown.Raise();
        return;
    }
    fader->SetAlpha(0);
    fader->GetObject().SetActive(true);
    fader->FadeIn([this] {
        if (startButton) Engine::Get().System<UISystem>().SetFocus(startButton.Get());
        onShown.Raise();
    });
}

void HomeView::Hide() {
    FadeableCanvasGroup* fader = content.Get();
    if (!fader) {
        onHidden.Raise();
        return;
    }
    fader->SetAlpha(1);
    fader->FadeOut([this, fader] {
        fader->GetObject().SetActive(false);
        onHidden.Raise();
    });
}

} // namespace lw
