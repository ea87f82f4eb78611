/*
 * Freezes the level while the menu is open. Show saves the time scale, sets it to zero, pauses the
 * level's sounds and swaps the in-scene canvas for the menu. Hide reverses the sounds and the
 * visibility but not the time scale: PauseMenuMediator restores that from OldTimescale. Button
 * clicks are passed on as events.
 */
#include "game/ui/PauseMenuView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"

namespace lw {

LW_REGISTER_COMPONENT(PauseMenuView);

void PauseMenuView::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("closeButton", closeButton);
    r.Field("restartButton", restartButton);
    r.Field("homeButton", homeButton);
    r.Field("worldmapButton", worldmapButton);
    r.Field("postProgressVolume", postProgressVolume);
}

void PauseMenuView::Start() {
    // Subscribes one button to one member function. Unset buttons are skipped, and each pair is
    // kept so OnDestroy can unsubscribe it.
    auto hook = [this](Ref<Button>& b, void (PauseMenuView::*fn)()) {
        if (Button* button = b.Get()) _clicks.emplace_back(button, button->onClick.Subscribe([this, fn] { (this->*fn)(); }));
    };
    hook(closeButton, &PauseMenuView::OnClose);
    hook(restartButton, &PauseMenuView::OnRestart);
    hook(homeButton, &PauseMenuView::OnHome);
    hook(worldmapButton, &PauseMenuView::OnWorldmap);
}

void PauseMenuView::OnDestroy() {
    for (auto& [button, handle] : _clicks) button->onClick.Unsubscribe(handle);
    _clicks.clear();
    UIScreenView::OnDestroy();
}

void PauseMenuView::Show() {
    onShown.Raise();
    // The scale must be read before it is zeroed: a level running at 0.5 has to resume at 0.5.
    _oldTimescale = Time::TimeScale();
    Time::SetTimeScale(0);
    PauseLevelSounds();
    _inSceneCanvas = Engine::Get().FindByName(IN_SCENE_CANVAS);
    if (Object* v = postProgressVolume.Get()) v->SetActive(true);
    if (_inSceneCanvas) _inSceneCanvas->SetActive(false);
    if (Object* c = content.Get()) c->SetActive(true);
    if (closeButton) Engine::Get().System<UISystem>().SetFocus(closeButton.Get());
}

// This may run without an earlier Show, as PauseMenuMediator does when it registers. The canvas
// pointer is then null and the list of paused sources empty, so neither is acted on.
void PauseMenuView::Hide() {
    onHidden.Raise();
    if (Object* v = postProgressVolume.Get()) v->SetActive(false);
    if (_inSceneCanvas) _inSceneCanvas->SetActive(true);
    if (Object* c = content.Get()) c->SetActive(false);
    ResumeLevelSounds();
}

void PauseMenuView::PauseLevelSounds() {
    // The level's own sounds (loops, one-shots of its objects) stop with its time; the sound service's
    // effects and the music go on, so the menu's clicks are heard.
    _pausedSources.clear();
    Scene* level = GetObject().GetScene();
    for (AudioSource* s : Engine::Get().FindObjectsOfType<AudioSource>()) {
        if (s->GetObject().GetScene() != level) continue;
        s->Pause();
        // Only sources that report being paused are remembered, so ResumeLevelSounds leaves the
        // others alone. The pointers are weak because a source may be destroyed while the menu is
        // open.
        if (s->IsPaused()) _pausedSources.push_back(s->WeakAs<AudioSource>());
    }
}

void PauseMenuView::ResumeLevelSounds() {
    for (auto& s : _pausedSources)
        if (AudioSource* source = s.Get()) source->UnPause();
    _pausedSources.clear();
}

} // namespace lw
