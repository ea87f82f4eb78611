#pragma once
// PopupLanguageHelper: keeps the cross-promotion popup in the current language while it is enabled.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace lw {

class PopupLanguageHelper final : public Component {
    LW_COMPONENT(PopupLanguageHelper)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The cross-promotion popup (an ILanguageSettable).
    Ref<Component> crossPromotionPopup;

private:
    void Apply();
    EventHandle _languageChanged = 0;
};

} // namespace lw
