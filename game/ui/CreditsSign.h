#pragma once
// CreditsSign: a part of the credits written into the world, as scenery of the credits level. It writes one
// section of "config/credits" into its object's TextMesh: the translated heading and the section's lines from
// firstLine on (at most lineCount of them; 0 takes the rest), again after every change of language, so a long
// section can stand on several signs along the way.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace lw {

class CreditsSign final : public Component {
    LW_COMPONENT(CreditsSign)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Rebuilds the text in the current language.
    void UpdateText();
    /// The sign's text as it reads in the current language (empty for a section that does not exist).
    static std::string Compose(int section, int firstLine, int lineCount, bool heading);

    int section = 0;
    int firstLine = 0;
    int lineCount = 0;
    /// Whether the section's heading stands above the lines (a sign continuing a section leaves it out).
    bool heading = true;

private:
    EventHandle _languageChanged = 0;
};

} // namespace lw
