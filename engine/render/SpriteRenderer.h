#pragma once
// SpriteRenderer: draws a sprite as a quad around its pivot, tinted by color and optionally mirrored.
// Sprites of one atlas with the same material batch into one draw call.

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
    std::shared_ptr<Sprite> _sprite;
    std::string _spriteName;
};

} // namespace lw
