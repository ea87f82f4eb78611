/*
 * Plays the intro in two stages joined by a touch. Run starts the fade routine and fills in the
 * title; when the fade time is over the routine sets a flag, and Update then waits for a pointer
 * press. That press leads to Continue, which holds the title, fades it and finally runs the stored
 * callback.
 */
#include "game/gameplay/LevelIntroFadeFromBlack.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/state/Language.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelIntroFadeFromBlack);

void LevelIntroFadeFromBlack::Reflect(Reflector& r) {
    r.Field("FadeTime", FadeTime);
    r.Field("TextFadeOutTime", TextFadeOutTime);
    r.Field("blackOverlay", blackOverlay);
    r.Field("titleText", titleText);
}

void LevelIntroFadeFromBlack::Run(std::function<void()> onFinished) {
    _onFinished = std::move(onFinished);
    StartRoutine(FadeRoutine());
    SetLevelTitle();
}

Routine LevelIntroFadeFromBlack::FadeRoutine() {
    if (Image* black = blackOverlay.Get()) {
        black->GetObject().SetActive(true);
        // The fade ends at the alpha set in the scene, so it is read before the tween starts from
        // full black.
        const float sceneAlpha = black->color.a;
        Tweens::Fade(*black, sceneAlpha, FadeTime).FromValue(1.0f).SetEase(Ease::Linear);
    }
    // Waits the full time even without an overlay, so the touch stage does not depend on one.
    co_await WaitSeconds(FadeTime);
    _waitForTouch = true;
}

void LevelIntroFadeFromBlack::SetLevelTitle() {
    const auto loaded = Engine::Get().Scenes().LoadedScenes();
    // The level scene is the one loaded last; a level opened on its own is its own scene.
    std::string sceneName = !loaded.empty() ? loaded.back()->Name() : std::string();
    // Used only when no scene is listed as loaded.
    if (Scene* own = GetObject().GetScene(); own && loaded.empty()) sceneName = own->Name();
    CanvasGroup* group = titleText.Get();
    Text* text = group ? group->GetObject().GetComponentInChildren<Text>(true) : nullptr;
    if (!text) return;
    // The scene name completes the text key: a scene named w01_01 looks up "level.title.w01_01".
    text->text = Language::Instance().GetText("level.title." + sceneName);
    text->language = Language::Instance().GetCurrent();
}

void LevelIntroFadeFromBlack::Update() {
    if (_waitForTouch && Input::PointerPressed()) {
        // Cleared first, so later presses cannot start the ending again.
        _waitForTouch = false;
        Continue();
    }
}

void LevelIntroFadeFromBlack::Continue() {
    CanvasGroup* group = titleText.Get();
    // The ending runs seconds later, when this component may be gone; the weak handle turns it
    // into a no-op then.
    WeakPtr<LevelIntroFadeFromBlack> self = WeakAs<LevelIntroFadeFromBlack>();
    auto done = [self] {
        if (!self) return;
        if (self->blackOverlay) self->blackOverlay->GetObject().SetActive(false);
        if (self->titleText) self->titleText->GetObject().SetActive(false);
        if (self->_onFinished) self->_onFinished();
    };
    if (!group) {
        // Without a title the wait is still hold plus fade, 3 + 0.5 = 3.5 seconds by default, the
        // same as with one.
        ExecuteDelayed(*this, TITLE_HOLD + TextFadeOutTime, done);
        return;
    }
    Tweens::Fade(*group, 0, TextFadeOutTime).SetDelay(TITLE_HOLD).SetEase(Ease::Linear).OnComplete(done);
}

} // namespace lw
