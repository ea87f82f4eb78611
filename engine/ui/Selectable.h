#pragma once
// Selectable: base of the UI elements that react to the pointer (Button, Toggle). Tints its target
// graphic by state (normal, highlighted under the mouse, pressed, disabled) and receives the pointer from
// the UI system: a click is a press and a release both on the element while it is interactable.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace lw {

class Selectable : public Component {
public:
    bool interactable = true;
    /// Tinted by state; defaults to the graphic on the same object.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable itself and under no non-interactable canvas group.
    bool IsInteractable() const { return interactable && _groupsAllow; }
    bool IsPressed() const { return _pressed; }

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDisable() override;

    // Called by the UI system.
    void PointerDown();
    void PointerUp(bool inside);
    void PointerEnter();
    void PointerExit();
    /// Pressed from the keyboard or a gamepad: clicks when interactable, as a press and release on it would.
    void Submit();
    void SetGroupsAllow(bool allow);
    void UpdateVisual();

protected:
    virtual void OnClick() {}

private:
    bool _pressed = false;
    bool _hovered = false;
    bool _groupsAllow = true;
};

} // namespace lw
