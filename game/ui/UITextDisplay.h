#pragma once
// UITextDisplay: lets the game's translated texts (TextIDHelper) write into an interface Text on the same
// object, in the current language so the text's fonts match its script.

#include "engine/core/Component.h"
#include "game/ui/ITextDisplay.h"

namespace lw {

class UITextDisplay final : public Component, public ITextDisplay {
    LW_COMPONENT(UITextDisplay)
public:
    void SetText(const std::string& text) override;
};

} // namespace lw
