/*
 * Keeps raw, unowned pointers to toggles and switches them off together or all but one. Toggle
 * registers when enabled and unregisters when disabled or destroyed. ActiveToggle asks the toggles
 * themselves, so no separate selection is stored.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Toggle.h"

namespace lw {

LW_REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Reflect(Reflector& r) {
    r.Field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::Register(Toggle& t) {
    // Toggle registers from both OnEnable and SetGroup, so a repeat must not add a second entry.
    if (std::find(_toggles.begin(), _toggles.end(), &t) == _toggles.end()) _toggles.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
    std::erase(_toggles, &t);
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : _toggles)
        if (t->IsOn()) return t;
    return nullptr;
}

void ToggleGroup::SwitchOffOthers(Toggle& on, bool notify) {
    // Copy: listeners may change the group while hearing about it.
    std::vector<Toggle*> others = _toggles;
    bool keep = allowSwitchOff;
    // When SetIsOn calls this, the new toggle is not marked on yet, so the old one would refuse to
    // go off as the last.
    allowSwitchOff = true;
    for (Toggle* t : others)
        if (t != &on && t->IsOn()) t->SetIsOn(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    std::vector<Toggle*> all = _toggles;
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : all)
        t->SetIsOn(false, notify);
    allowSwitchOff = keep;
}

} // namespace lw
