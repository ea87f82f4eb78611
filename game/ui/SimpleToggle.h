#pragma once
// SimpleToggle: an on and an off look; a click is only reported, the owner decides the look through Set.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace lw {

class SimpleToggle final : public Component {
    LW_COMPONENT(SimpleToggle)
public:
    void Reflect(Reflector& r) override;
    void Set(bool active);
    void OnClick() { onClicked.Raise(); }

    Event<> onClicked;
    Ref<Object> onContainer;
    Ref<Object> offContainer;
};

} // namespace lw
