#pragma once
// CreditsView: the credits screen. Showing it slides the screen's panel one screen width to the right, which
// brings the credits (placed one screen to the left inside it) into view, while the main camera pans 50 units
// to the left; hiding slides both back. Positions are the panel's canvas units, with 0 the centred rest.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "game/ui/UIScreenView.h"

namespace lw {

class RectTransform;

class CreditsView final : public UIScreenView {
    LW_COMPONENT(CreditsView)
public:
    static constexpr float UI_TRANSITION_DURATION = 1.5f;
    static constexpr float CAMER_MOVEMNET_DISTANCE = 50;
    /// Seconds after its scene is in that a screen shown on start comes up.
    static constexpr float SHOW_DELAY = 1.0f;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Show() override;
    void Hide() override;
    /// Bound to the close button.
    void Close();

    Event<> onClose;
    Ref<Object> credits;
    Ref<Object> mainContent;
    Ref<Button> closeButton;
    /// Whether the main camera pans with the screen (a level's following camera keeps its own place).
    bool panCamera = true;
    /// Whether the screen comes up as soon as its scene is in (the credits level rolls them while you fly).
    bool showOnStart = false;

private:
    float ScreenWidth() const;
    RectTransform* Rect(Object* o) const;

    Vec3 _cameraPos;
    Ease _ease = Ease::InOutCubic;
    EventHandle _closeClick = 0;
};

} // namespace lw
