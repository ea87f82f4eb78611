/*
 * Sprites come either from a whole texture or from an atlas looked up by reference, where a
 * failure gives null.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"

namespace lw {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, float pixelsPerUnit, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    // The size is read before the move below empties the pointer; texture must not be null.
    s->pixelSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit;
    s->pivot = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::Find(const std::string& reference) {
    auto slash = reference.find('/');
    // Both parts must be non-empty: in "forest/" the slash is at 6 and the size is 7, so it is
    // rejected.
    if (slash == std::string::npos || slash == 0 || slash + 1 == reference.size()) {
        Log::Error("[Sprite::Find] Bad sprite reference {0} (expected atlas/sprite)", reference);
        return nullptr;
    }
    auto atlas = SpriteAtlas::Load(reference.substr(0, slash));
    if (!atlas) return nullptr;
    auto s = atlas->Find(reference.substr(slash + 1));
    if (!s) Log::Error("[Sprite::Find] No sprite {0}", reference);
    return s;
}

} // namespace lw
