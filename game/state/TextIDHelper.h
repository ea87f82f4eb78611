#pragma once
// TextIDHelper: shows the translation of textID on the text element of a child (or of its own object), again
// after every change of language while it is enabled.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace lw {

class TextIDHelper final : public Component {
    LW_COMPONENT(TextIDHelper)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateText();

    std::string textID;

private:
    EventHandle _languageChanged = 0;
};

} // namespace lw
