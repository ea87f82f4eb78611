#pragma once
// TextMesh: text drawn in the world (signs, level numbers, debug labels). The text is laid out around the
// object's position by its anchor; characterSize is the height of one em in world units and fontSize the
// pixel size the glyphs are rasterised at. A width above 0 wraps lines inside that many world units.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"

namespace lw {

class TextMesh final : public Renderer {
    LW_COMPONENT(TextMesh)
public:
    std::string text;
    std::string language = "en";
    int fontSize = 64;
    float characterSize = 1.0f;
    float width = 0;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    FontStyle style = FontStyle::Normal;
    Color color = Color::White();

    /// The current layout (pixels), recomputed when the text or a setting changed.
    const TextLayoutResult& Layout();
    void Collect(DrawList& list, const Camera& camera) override;
    void Reflect(Reflector& r) override;

private:
    TextLayoutResult _layout;
    std::string _laidText;
    TextSettings _laidSettings;
    bool _laid = false;
};

} // namespace lw
