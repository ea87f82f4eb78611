/*
 * Collects the star sprites once in Awake, sorted by x, and then works on that list by comparing
 * world x with the given limits. The list holds plain pointers, so the stars must outlive their
 * use here.
 */
#include "game/ui/StarUnlockController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace lw {

LW_REGISTER_COMPONENT(StarUnlockController);

void StarUnlockController::Reflect(Reflector& r) {
    r.Field("itemsRoot", itemsRoot);
}

void StarUnlockController::Awake() {
    CollectItems();
}

void StarUnlockController::CollectItems() {
    items.clear();
    if (!itemsRoot) return;
    itemsRoot->GetComponentsInChildren(items, true);
    // The stable sort keeps stars with equal x in the order in which they were collected.
    std::stable_sort(items.begin(), items.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
        return a->GetTransform().Position().x < b->GetTransform().Position().x;
    });
}

void StarUnlockController::SetState(float xMax) {
    for (SpriteRenderer* star : items)
        if (star->GetTransform().Position().x > xMax) star->GetObject().SetActive(false);
}

void StarUnlockController::AnimateUnlock(float xMin, float xMax) {
    for (SpriteRenderer* star : items) {
        const float x = star->GetTransform().Position().x;
        if (x > xMax) {
            star->GetObject().SetActive(false);
            continue;
        }
        if (x <= xMin) continue;
        // A star at x 25 with xMin 10 waits (25 - 10) / 10 = 1.5 seconds.
        const float delay = (x - xMin) / UNLOCK_SPEED;
        Tweens::Fade(*star, star->color.a, 1).FromValue(0.0f).SetEase(Ease::Linear).SetDelay(delay);
        Transform& t = star->GetTransform();
        // The scene's own scale is read before the tween starts from 0.1, because it is the size
        // to end at.
        const Vec3 scale = t.LocalScale();
        Tweens::Scale(t, scale, 1).FromValue(Vec3{0.1f, 0.1f, 0.1f}).SetEase(Ease::OutBounce).SetDelay(delay);
    }
}

} // namespace lw
