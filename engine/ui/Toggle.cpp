#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/ui/ToggleGroup.h"

namespace lw {

LW_REGISTER_COMPONENT(Toggle);

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    // References are bound after loading through their address: reflect the members themselves.
    r.Field("isOn", _isOn);
    r.Field("graphic", graphic);
    r.Field("group", _group);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = _group.Get()) {
        g->Register(*this);
        // A second toggle that starts on in the same group is switched off quietly.
        if (_isOn)
            for (Toggle* t : g->Toggles())
                if (t != this && t->IsOn()) {
                    _isOn = false;
                    break;
                }
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = _group.Get()) g->Unregister(*this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.Get()) g->Unregister(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(*this);
    _group = group;
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        if (_isOn) group->SwitchOffOthers(*this, true);
    }
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == _isOn) return;
    ToggleGroup* g = _group.Get();
    if (!on && g && !g->allowSwitchOff && IsActiveAndEnabled() && notify) {
        // The group needs one on; switching the last one off by hand is refused.
        bool other = false;
        for (Toggle* t : g->Toggles())
            other |= t != this && t->IsOn();
        if (!other) return;
    }
    if (on && g) g->SwitchOffOthers(*this, notify);
    _isOn = on;
    ShowGraphic();
    if (notify) onValueChanged.Raise(_isOn);
}

void Toggle::OnClick() {
    ToggleGroup* g = _group.Get();
    if (_isOn && g && !g->allowSwitchOff) return;
    SetIsOn(!_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->alphaMultiplier = _isOn ? 1.0f : 0.0f;
}

} // namespace lw
