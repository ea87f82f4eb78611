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
    /// Shrinks the text (down to minFontSize) until it fits the rectangle, so a long translation never spills
    /// out of its box.
    bool shrinkToFit = true;
    /// The smallest size shrinking may reach; 0 means half of fontSize.
    float minFontSize = 0;

    /// The layout at a screen scale (pixels per canvas unit), cached until something changes.
    const TextLayoutResult& Layout(float scale);
    /// Size of the laid-out text in canvas units at the last scale.
    Vec2 PreferredSize() const { return {_layout.width / _scale, _layout.height / _scale}; }
    /// The font size of the last layout in canvas units (below fontSize when the text was shrunk to fit).
    float LaidFontSize() const { return _laidSettings.fontSize / _scale; }
    /// True when the last layout still spills out of the rectangle (even at the smallest size allowed).
    bool Overflowing() const { return _overflowing; }

    Text() { raycastTarget = false; }
    void Emit(const UIDrawContext& context) override;
    void Reflect(Reflector& r) override;

private:
    TextLayoutResult _layout;
    std::string _laidText;
    TextSettings _laidSettings;
    TextSettings _wantedSettings;
    bool _laidShrink = true;
    bool _laid = false;
    bool _overflowing = false;
    float _scale = 1;
};

} // namespace lw
