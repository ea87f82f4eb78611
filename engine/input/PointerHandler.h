#pragma once
// Components that want presses on their object implement IPointerHandler next to Component. The input system
// finds the object under the primary pointer when it is pressed (a UI element first, else the topmost 2D
// collider) and calls its active components; the release goes to the same object.

#include "engine/core/Math.h"

namespace lw {

class Object;

struct PointerEventData {
    /// Screen pixels, origin bottom-left.
    Vec2 screenPosition{};
    /// The point on the 2D world plane under the pointer.
    Vec2 worldPosition{};
    /// The object that received the press.
    Object* pressedObject = nullptr;
};

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    /// The release of a press that went to this object, wherever the pointer is now.
    virtual void OnPointerUp(const PointerEventData&) {}
    /// A release over the same object the press went to.
    virtual void OnPointerClick(const PointerEventData&) {}
};

} // namespace lw
