#pragma once
// CreditsContent: writes the credits into its text element from "config/credits": sections with a translated
// heading and lines (the team, the sound, art and font sources, every library the game links with its
// licence), again after every change of language. With scrollSpeed set it rolls the text upwards (canvas
// units per second), starting below the screen, and starts over once it has passed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace lw {

class CreditsContent final : public Component {
    LW_COMPONENT(CreditsContent)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Rebuilds the text in the current language.
    void UpdateText();
    /// The credits as they read in the current language.
    static std::string Compose();

    float scrollSpeed = 0;
    /// Canvas units the roll travels before it starts over.
    float scrollDistance = 3000;

private:
    EventHandle _languageChanged = 0;
    float _scrolled = 0;
    float _startY = 0;
    bool _placed = false;
};

} // namespace lw
