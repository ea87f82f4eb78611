#pragma once
// UITransitionView: the full-screen cover that hides every change of the content scene. Show fades it in and
// raises onShown when it is fully up; Hide waits, fades it out and raises onHidden when it is gone.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/View.h"
#include "game/ui/FadeableCanvasGroup.h"

namespace lw {

class UITransitionView final : public View {
    LW_COMPONENT(UITransitionView)
public:
    static constexpr float TRANSITION_DURATION = 0.5f;

    void Reflect(Reflector& r) override;
    void Show();
    void Hide();

    Event<> onShown;
    Event<> onHidden;

    /// The cover object.
    Ref<Object> content;
    /// The cover's group whose alpha is faded.
    Ref<FadeableCanvasGroup> canvasGroup;
    /// The little creature shown while the cover is fully up.
    Ref<Object> nightmiteAnimation;

private:
    void SetHiddenLook();
    void SetShownLook();
    void StopSequence();
    Routine ShowSequence();
    Routine HideSequence();
    RoutineId _sequence = 0;
    bool _fadeDone = false;
};

} // namespace lw
