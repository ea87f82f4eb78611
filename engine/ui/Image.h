#pragma once
// Image: a sprite (or a flat colour when it has none) filling the element's rectangle. Sliced images keep
// their sprite's border at its size and stretch the middle; filled images show fillAmount of the width.
// preserveAspect fits the sprite inside the rectangle without distortion.

#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace lw {

enum class ImageType { Simple, Sliced, Filled };

class Image final : public Graphic {
    LW_COMPONENT(Image)
public:
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    /// Share of the width shown for a filled image, from the left.
    float fillAmount = 1;

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) {
        _sprite = std::move(sprite);
        _spriteName = _sprite ? _sprite->name : "";
    }
    void SetSprite(const std::string& reference);
    /// Sizes the rectangle to the sprite's pixels (at 100 pixels per unit, one canvas unit per pixel).
    void SetNativeSize();

    void Emit(const UIDrawContext& context) override;
    void Reflect(Reflector& r) override;

private:
    std::shared_ptr<Sprite> _sprite;
    std::string _spriteName;
};

} // namespace lw

LW_ENUM_NAMES(lw::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2});
