#pragma once
// Text (UI): text laid out inside the element's rectangle with its alignment; fontSize is in canvas units
// and glyphs are rasterised at the screen's size, so text stays sharp at any window size.

#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace lw {

class Text final : public Graphic {
    LW_COMPONENT(Text)
public:
    std::string text;
    std::string language = "en";
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    /// Wraps lines at the rectangle's width (else they overflow it).
    bool wrap = true;

    /// The layout at a screen scale (pixels per canvas unit), cached until something changes.
    const TextLayoutResult& Layout(float scale);
    /// Size of the laid-out text in canvas units at the last scale.
    Vec2 PreferredSize() const { return {_layout.width / _scale, _layout.height / _scale}; }

    Text() { raycastTarget = false; }
    void Emit(const UIDrawContext& context) override;
    void Reflect(Reflector& r) override;

private:
    TextLayoutResult _layout;
    std::string _laidText;
    TextSettings _laidSettings;
    bool _laid = false;
    float _scale = 1;
};

} // namespace lw
