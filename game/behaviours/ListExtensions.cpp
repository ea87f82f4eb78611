/*
 * Builds integer ranges by counting up, tosses a coin by drawing 0 or 1, and colours a sprite
 * renderer only if there is one.
 */
#include "game/behaviours/ListExtensions.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace lw {

std::vector<int> ListExtensions::GetRange(int start, int exclusiveEnd) {
    std::vector<int> out;
    for (int i = start; i < exclusiveEnd; ++i)
        out.push_back(i);
    return out;
}

bool RandomUtils::TrueOrFalse() {
    return Random::Range(0, 2) == 0;
}

void SpriteRendererExtension::SetColorSafe(SpriteRenderer* renderer, Color color) {
    if (renderer) renderer->color = color;
}

} // namespace lw
