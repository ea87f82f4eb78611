/*
 * Writes the text together with the language current at that moment; an object without a Text
 * component is left alone.
 */
#include "game/ui/UITextDisplay.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/state/Language.h"

namespace lw {

LW_REGISTER_COMPONENT(UITextDisplay);

void UITextDisplay::SetText(const std::string& text) {
    if (auto* t = GetObject().GetComponent<Text>()) {
        t->text = text;
        t->language = Language::Instance().GetCurrent();
    }
}

} // namespace lw
