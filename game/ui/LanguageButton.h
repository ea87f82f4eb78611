#pragma once
// LanguageButton: one language of the language screen, written in its own script. Its on-look shows while it
// is the chosen language; a press on its off-look chooses it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace lw {

class LanguageButton final : public Component {
    LW_COMPONENT(LanguageButton)
public:
    std::string locale;
    Ref<Object> on;
    Ref<Object> off;
    Event<LanguageButton&, const std::string&> onStatusChange;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;

    void SetOn() { SetActive(true); }
    void SetOff() { SetActive(false); }
    /// Chooses this language: shows it as chosen and reports it.
    void SwitchOn();
    bool IsActive() const { return _isActive; }

private:
    void SetActive(bool active);
    bool _isActive = false;
    Button* _offButton = nullptr;
    EventHandle _offClick = 0;
};

} // namespace lw
