#pragma once
// SpriteRenderer: draws a sprite as a quad around its pivot, tinted by color and optionally mirrored.
// Sprites of one atlas with the same material batch into one draw call. A large sprite with a cell grid
// (from the atlas bake) is drawn without its clear cells and with its opaque cells unblended.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace lw {

class SpriteRenderer final : public Renderer {
    LW_COMPONENT(SpriteRenderer)
public:
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    /// Sets the sprite by reference ("atlas/sprite"); an unknown one leaves no sprite (logged).
    void SetSprite(const std::string& reference);

    void Collect(DrawList& list, const Camera& camera) override;
    void Reflect(Reflector& r) override;

private:
    void CollectCells(DrawList& list, const Material& m, Vec4 pos, Vec4 uv, uint32_t color, Vec3 center);
    bool DrawsOpaque(const Material& m) const;

    std::shared_ptr<Sprite> _sprite;
    std::string _spriteName;
};

} // namespace lw
