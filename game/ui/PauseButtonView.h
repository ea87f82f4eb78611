#pragma once
// PauseButtonView: the pause button shown over a level while it is played. Its press, and the application
// being sent to the background, raise onPauseButton; coming back does nothing.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/View.h"

namespace lw {

class PauseButtonView final : public View {
    LW_COMPONENT(PauseButtonView)
public:
    void Reflect(Reflector& r) override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    /// The button's press.
    void OnPauseButton() { onPauseButton.Raise(); }

    /// The button's object, shown while the level can be paused.
    Ref<Object> content;
    Ref<Button> button;
    Event<> onPauseButton;

private:
    EventHandle _click = 0;
};

} // namespace lw
