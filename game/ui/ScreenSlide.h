#pragma once
// ScreenSlide: how the settings and language screens come and go. The screen's panel waits one screen to the
// left; showing slides it in (pushing the menu content, when there is one, one screen to the right along with
// it) while the main camera drifts a little, hiding slides both back. Positions are canvas units, so the slide is
// one screen wide at every window shape.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class Component;
class Object;
class RectTransform;

class ScreenSlide final {
public:
    static constexpr float UI_TRANSITION_DURATION = 1.5f;
    static constexpr float CAMER_MOVEMNET_DISTANCE = 50;

    /// Remembers the camera's place and parks the panel (inactive) one screen to the left.
    void Setup(Object* panel, Object* mainContent);
    bool IsSetUp() const { return _setUp; }
    void Show(const Component& owner, Ease ease, std::function<void()> onDone);
    void Hide(const Component& owner, Ease ease, std::function<void()> onDone);
    /// Stops a slide under way where it is.
    void Cancel();

private:
    float ScreenWidth() const;
    Ref<Object> _panel;
    Ref<Object> _content;
    bool _setUp = false;
    float _cameraX = 0;
    bool _hasCamera = false;
    float _contentRestX = 0;
    TweenHandle _contentTween;
    TweenHandle _cameraTween;
};

} // namespace lw
