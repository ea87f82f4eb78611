/*
 * Turns the title screen's button clicks into events, plays the creature's wake-up before a start
 * is reported, and fades the content in and out. A start press sets _startClicked, which stays set
 * until onStart has been raised, so listeners of onStart still read StartClicked() as true. The
 * resting frame rate is a setting of the render system and not of this view, so starting, hiding
 * and destroying the view each put it back to 0.
 */
#include "game/ui/HomeView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderSystem.h"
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
    SetRestingRate(true);
}

void HomeView::SetRestingRate(bool on) {
    // The sleeping creature and the twinkling stars are a slow loop: left alone, home draws them at a
    // lower rate so an idle title screen costs next to nothing.
    Engine::Get().System<RenderSystem>().SetRestingFrameRate(on ? RESTING_FPS : 0);
}

void HomeView::OnDestroy() {
    SetRestingRate(false);
    // The raw pointers noted in Start are used here, so the handles go back to the same buttons
    // that gave them.
    for (auto& [button, handle] : _clicks) button->onClick.Unsubscribe(handle);
    _clicks.clear();
    UIScreenView::OnDestroy();
}

void HomeView::OnStart() {
    if (_startClicked) return;
    _startClicked = true;
    SetRestingRate(false);
    PlayUISound(AudioId::StartAnimation);
    AnimationState* state = skeletonGraphic ? skeletonGraphic->State() : nullptr;
    if (!state) {
        // No creature to wake: start at once.
        onStart.Raise();
        _startClicked = false;
        return;
    }
    // The wake-up plays once on track 0 and the awake loop is queued behind it on the same track.
    // The listener below sits on the wake-up's own entry, so the repeats of the loop do not raise
    // onStart.
    auto entry = state->SetAnimation(0, WAKE_ANIMATION, false);
    state->AddAnimation(0, AWAKE_ANIMATION, true, 0);
    // The callback can come after the view is gone, so it holds the life token by value and tests
    // it before it touches any member.
    auto life = GetObject().Life();
    entry->onComplete.Subscribe([this, life](TrackEntry&) {
        if (!life->alive || !_startClicked) return;
        onStart.Raise();
        _startClicked = false;
    });
}

void HomeView::Show() {
    if (!_startClicked) SetRestingRate(true);
    FadeableCanvasGroup* fader = content.Get();
    if (!fader) {
        onShown.Raise();
        return;
    }
    // Made transparent before it is activated, so the content cannot flash up at full strength
    // before the fade begins.
    fader->SetAlpha(0);
    fader->GetObject().SetActive(true);
    fader->FadeIn([this] {
        if (startButton) Engine::Get().System<UISystem>().SetFocus(startButton.Get());
    SetRestingRate(true);
        onShown.Raise();
    });
}

void HomeView::Hide() {
    SetRestingRate(false);
    FadeableCanvasGroup* fader = content.Get();
    if (!fader) {
        onHidden.Raise();
        return;
    }
    fader->SetAlpha(1);
    // The content stays active for the whole fade and is switched off just before onHidden, so
    // listeners find it already inactive.
    fader->FadeOut([this, fader] {
        fader->GetObject().SetActive(false);
        onHidden.Raise();
    });
}

} // namespace lw
