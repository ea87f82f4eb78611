#pragma once
// Toggle: an on/off switch. A click flips it (in a group that does not allow switching off, clicking the
// one that is on does nothing). onValueChanged is raised with the new value whenever it changes; the
// graphic (a checkmark) shows only while it is on.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace lw {

class ToggleGroup;

class Toggle final : public Selectable {
    LW_COMPONENT(Toggle)
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool IsOn() const { return _isOn; }
    /// Sets the value; notify false changes it silently (no event, the group still keeps one on).
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnClick() override;

private:
    void ShowGraphic();
    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

} // namespace lw
