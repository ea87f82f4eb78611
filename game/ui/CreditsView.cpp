/*
 * Slides the credits panel in and out with tweens and pans the main camera alongside when
 * panCamera is set. Awake stores the camera's home position and Start places the credits, so both
 * must precede Show. The base class's Show and Hide run when the slide completes, or at once if
 * there is no panel. Close merely raises onClose and leaves the hiding to a subscriber.
 */
#include "game/ui/CreditsView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace lw {

LW_REGISTER_COMPONENT(CreditsView);

void CreditsView::Reflect(Reflector& r) {
    r.Field("credits", credits);
    r.Field("mainContent", mainContent);
    r.Field("closeButton", closeButton);
    r.Field("panCamera", panCamera);
    r.Field("showOnStart", showOnStart);
}

RectTransform* CreditsView::Rect(Object* o) const {
    return o ? o->GetComponent<RectTransform>() : nullptr;
}

float CreditsView::ScreenWidth() const {
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    // Without a parent canvas the slide falls back to a width of 1920 units.
    return canvas ? canvas->referenceResolution.x : 1920.0f;
}

void CreditsView::Awake() {
    // Taken before any pan, so that Hide can bring the camera back to this place.
    if (Camera* cam = Camera::Main()) _cameraPos = cam->GetObject().GetTransform().Position();
    if (credits) credits->SetActive(false);
    UIScreenView::Awake();
}

void CreditsView::Start() {
    // At a width of 1920 the credits stand at -1920, and the panel's move to 1920 brings them to
    // 0.
    if (RectTransform* rt = Rect(credits.Get())) rt->anchoredPosition.x = -ScreenWidth();
    if (closeButton) _closeClick = closeButton->onClick.Subscribe([this] { Close(); });
}

void CreditsView::OnDestroy() {
    if (closeButton) closeButton->onClick.Unsubscribe(_closeClick);
    UIScreenView::OnDestroy();
}

void CreditsView::Show() {
    // Activated before the slide starts, so the credits are visible as they come in.
    if (credits) credits->SetActive(true);
    if (closeButton) Engine::Get().System<UISystem>().SetFocus(closeButton.Get());
    if (Camera* cam = panCamera ? Camera::Main() : nullptr)
        Tweens::MoveX(cam->GetObject().GetTransform(), _cameraPos.x - CAMER_MOVEMNET_DISTANCE, UI_TRANSITION_DURATION)
            .SetEase(_ease);
    RectTransform* panel = Rect(mainContent.Get());
    if (!panel) {
        UIScreenView::Show();
        return;
    }
    // The tween is linked to mainContent rather than to this view, so its completion holds a weak
    // pointer and does nothing once the view is gone.
    WeakPtr<CreditsView> self = WeakAs<CreditsView>();
    // The target is counted from the panel's present x: from rest at 0 it ends at one screen
    // width.
    Tweens::To([panel] { return panel->anchoredPosition.x; }, [panel](float x) { panel->anchoredPosition.x = x; },
               panel->anchoredPosition.x + ScreenWidth(), UI_TRANSITION_DURATION)
        .SetEase(_ease)
        .SetLink(*mainContent)
        .OnComplete([self] {
            if (self) self->UIScreenView::Show();
        });
}

void CreditsView::Hide() {
    if (Camera* cam = panCamera ? Camera::Main() : nullptr)
        Tweens::MoveX(cam->GetObject().GetTransform(), _cameraPos.x, UI_TRANSITION_DURATION).SetEase(_ease);
    RectTransform* panel = Rect(mainContent.Get());
    WeakPtr<CreditsView> self = WeakAs<CreditsView>();
    // Shared by both paths below; the credits stay active until the slide out has ended, so they
    // do not vanish midway.
    auto done = [self] {
        if (!self) return;
        self->UIScreenView::Hide();
        if (self->credits) self->credits->SetActive(false);
    };
    if (!panel) {
        done();
        return;
    }
    // The target is the fixed rest position 0, so the panel returns there even from partway
    // through a slide.
    Tweens::To([panel] { return panel->anchoredPosition.x; }, [panel](float x) { panel->anchoredPosition.x = x; }, 0.0f,
               UI_TRANSITION_DURATION)
        .SetEase(_ease)
        .SetLink(*mainContent)
        .OnComplete(done);
}

void CreditsView::Close() {
    onClose.Raise();
}

} // namespace lw
