#pragma once
// Sprite: a named region of an atlas texture with its size in world units and its pivot.
// Reference format: "atlas/sprite" — the text before the first '/' names the atlas (art/<atlas>.json and
// its PNG, baked from assets/art/<atlas>/), the rest is the sprite's name inside it ("forest/tree/big" is
// sprite "tree/big" of atlas "forest").

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace lw {

class Texture2D;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    /// Texture coordinates: u0, v0 (bottom-left), u1, v1 (top-right).
    Vec4 uv{0, 0, 1, 1};
    /// Size in pixels of the atlas.
    Vec2 pixelSize;
    float pixelsPerUnit = 100;
    /// Normalised, (0, 0) = bottom-left, (0.5, 0.5) = centre.
    Vec2 pivot{0.5f, 0.5f};
    /// Nine-slice border in pixels: left, top, right, bottom (all 0 when the sprite has none).
    Vec4 border;
    /// For large sprites, a grid of cells over the sprite, row by row from the bottom: '.' clear (left out),
    /// 'o' opaque (drawn without blending), 'b' the rest. Empty when the sprite is drawn as one quad.
    int cellColumns = 0;
    int cellRows = 0;
    std::string cells;

    /// Size in world units.
    Vec2 Size() const { return pixelSize / pixelsPerUnit; }
    bool HasCells() const { return cellColumns > 0 && cellRows > 0 && !cells.empty(); }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    /// The sprite for "atlas/sprite", loading the atlas on first use; null (and a logged error) if unknown.
    static std::shared_ptr<Sprite> Find(const std::string& reference);
    /// A sprite covering a whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit = 100,
                                               Vec2 pivot = {0.5f, 0.5f});
};

} // namespace lw
