/*
 * Slides a side screen with two separate tweens, one for a panel or content position and one for
 * the camera. Setup has to come first, because it records the resting places that later slides are
 * measured from; aiming at those and not at the current position keeps repeated slides from
 * drifting. Show and Hide cancel whatever is running before they start. The camera tween reports
 * nothing: onDone hangs on the other one.
 */
#include "game/ui/ScreenSlide.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace lw {

void ScreenSlide::Setup(Object* panel, Object* mainContent) {
    _setUp = true;
    _panel = panel;
    _content = mainContent;
    if (Camera* camera = Camera::Main()) {
        _cameraX = camera->GetTransform().Position().x;
        _hasCamera = true;
    }
    if (RectTransform* content = _content ? _content->GetComponent<RectTransform>() : nullptr)
        _contentRestX = content->anchoredPosition.x;
    if (panel) {
        if (auto* rect = panel->GetComponent<RectTransform>()) rect->anchoredPosition.x = -ScreenWidth();
        panel->SetActive(false);
    }
}

// The panel, or else the content, serves to find the canvas, which converts the window's size to
// canvas units. Without a canvas the width is taken as 1920.
float ScreenSlide::ScreenWidth() const {
    Object* anchor = _panel ? _panel.Get() : _content.Get();
    const Canvas* canvas = anchor ? anchor->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas) return 1920;
    auto& render = Engine::Get().System<RenderSystem>();
    return canvas->CanvasSize(render.ScreenWidth(), render.ScreenHeight()).x;
}

void ScreenSlide::Cancel() {
    // Both must stop before a new slide, or the old and new tweens would write the same x in turn.
    _contentTween.Kill();
    _cameraTween.Kill();
}

void ScreenSlide::Show(const Component& owner, Ease ease, std::function<void()> onDone) {
    Cancel();
    if (_panel) {
        // Measured again here, so a window resized since Setup still parks the panel exactly one
        // screen away.
        if (auto* rect = _panel->GetComponent<RectTransform>()) rect->anchoredPosition.x = -ScreenWidth();
        _panel->SetActive(true);
    }
    // _cameraX means something only if Setup found a camera. From a recorded x of 0 the camera
    // moves to -50.
    if (_hasCamera)
        if (Camera* camera = Camera::Main())
            _cameraTween = Tweens::MoveX(camera->GetTransform(), _cameraX - CAMER_MOVEMNET_DISTANCE, UI_TRANSITION_DURATION)
                               .SetEase(ease)
                               .SetLink(owner);
    RectTransform* content = _content ? _content->GetComponent<RectTransform>() : nullptr;
    // Without menu content to push aside, the panel itself slides in from the left.
    if (!content) content = _panel ? _panel->GetComponent<RectTransform>() : nullptr;
    if (!content) {
        if (onDone) onDone();
        return;
    }
    // The target depends on what moves. The panel ends at 0, while content goes one screen right
    // of its rest: from 100 on a canvas 1920 wide, to 2020.
    const float to = content == (_panel ? _panel->GetComponent<RectTransform>() : nullptr) ? 0.0f
                                                                                       : _contentRestX + ScreenWidth();
    _contentTween = Tweens::To([content] { return content->anchoredPosition.x; },
                               [content](float x) { content->anchoredPosition.x = x; }, to, UI_TRANSITION_DURATION)
                        .SetEase(ease)
                        .SetLink(owner)
                        .OnComplete(std::move(onDone));
}

void ScreenSlide::Hide(const Component& owner, Ease ease, std::function<void()> onDone) {
    Cancel();
    if (_hasCamera)
        if (Camera* camera = Camera::Main())
            _cameraTween =
                Tweens::MoveX(camera->GetTransform(), _cameraX, UI_TRANSITION_DURATION).SetEase(ease).SetLink(owner);
    RectTransform* content = _content ? _content->GetComponent<RectTransform>() : nullptr;
    // Content returns to its rest. When the panel moves alone, the target becomes one screen to
    // the left, -1920 on a canvas 1920 wide.
    float to = _contentRestX;
    if (!content && _panel) {
        content = _panel->GetComponent<RectTransform>();
        to = -ScreenWidth();
    }
    // The panel stays active until the slide is over, or it would vanish midway. The callback
    // holds its own Ref and tests it after onDone, which runs first.
    Ref<Object> panel = _panel;
    auto finish = [panel, onDone = std::move(onDone)] {
        if (onDone) onDone();
        if (panel) panel->SetActive(false);
    };
    if (!content) {
        finish();
        return;
    }
    _contentTween = Tweens::To([content] { return content->anchoredPosition.x; },
                               [content](float x) { content->anchoredPosition.x = x; }, to, UI_TRANSITION_DURATION)
                        .SetEase(ease)
                        .SetLink(owner)
                        .OnComplete(std::move(finish));
}

} // namespace lw
