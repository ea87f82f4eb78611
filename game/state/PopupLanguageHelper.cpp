/*
 * Hands the current language code to the popup on enabling and again after each change of language
 * until it is disabled. OnEnable applies the code once itself, because the event only tells of
 * later changes.
 */
#include "game/state/PopupLanguageHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/state/Language.h"
#include "game/ui/ITextDisplay.h"

namespace lw {

LW_REGISTER_COMPONENT(PopupLanguageHelper);

void PopupLanguageHelper::Reflect(Reflector& r) {
    r.Field("crossPromotionPopup", crossPromotionPopup);
}

void PopupLanguageHelper::Apply() {
    // An unset reference, or a component that is not an ILanguageSettable, gives null and is
    // skipped.
    if (auto* popup = dynamic_cast<ILanguageSettable*>(crossPromotionPopup.Get()))
        popup->SetLanguageCode(Language::Instance().GetCurrent());
}

void PopupLanguageHelper::OnEnable() {
    Apply();
    _languageChanged = Language::OnLanguageChanged.Subscribe([this] { Apply(); });
}

void PopupLanguageHelper::OnDisable() {
    // The subscribed callback captures this, so it must not outlive the component.
    Language::OnLanguageChanged.Unsubscribe(_languageChanged);
    _languageChanged = 0;
}

} // namespace lw
