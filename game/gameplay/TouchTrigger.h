#pragma once
// TouchTrigger: raises its events when its object is pressed (onTouched, then onTouchEvent) and when that
// press is released (onTouchReleasedEvent). The engine's pointer events find the object by its 2D collider.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"

namespace lw {

class Collider2D;

class TouchTrigger final : public Component, public IPointerHandler {
    LW_COMPONENT(TouchTrigger)
public:
    Event<> onTouchEvent;
    Event<> onTouched;
    Event<> onTouchReleasedEvent;

    void Awake() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

private:
    Ref<Collider2D> _collider;
};

} // namespace lw
