#pragma once
// Button: raises onClick when pressed and released on it while interactable.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace lw {

class Button final : public Selectable {
    LW_COMPONENT(Button)
public:
    Event<> onClick;

protected:
    void OnClick() override { onClick.Raise(); }
};

} // namespace lw
