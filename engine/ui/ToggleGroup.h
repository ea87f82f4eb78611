#pragma once
// ToggleGroup: at most one of its toggles is on. Switching one on switches the one that was on off first,
// so listeners hear the old one go off before the new one comes on. Without allowSwitchOff the one that
// is on stays on when clicked.

#include <vector>

#include "engine/core/Component.h"

namespace lw {

class Toggle;

class ToggleGroup final : public Component {
    LW_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    /// The toggle that is on, or null.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& Toggles() const { return _toggles; }

    void Reflect(Reflector& r) override;

    // Called by Toggle.
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    void SwitchOffOthers(Toggle& on, bool notify);

private:
    std::vector<Toggle*> _toggles;
};

} // namespace lw
