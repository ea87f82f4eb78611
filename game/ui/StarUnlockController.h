#pragma once
// StarUnlockController: the star sky of the world map. The stars are the sprite renderers under itemsRoot,
// ordered by x. SetState hides every star right of the furthest level reached; AnimateUnlock lights the stars
// between two buttons one after another from left to right, at UNLOCK_SPEED units per second.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class SpriteRenderer;

class StarUnlockController final : public Component {
    LW_COMPONENT(StarUnlockController)
public:
    static constexpr float UNLOCK_SPEED = 10;

    Ref<Object> itemsRoot;
    /// The stars in ascending x, collected on creation.
    std::vector<SpriteRenderer*> items;

    void Reflect(Reflector& r) override;
    void Awake() override;

    /// Every star with x > xMax goes out; the others keep their scene state.
    void SetState(float xMax);
    /// Stars right of xMax go out; those in (xMin, xMax] fade and bounce in, each after (x - xMin) /
    /// UNLOCK_SPEED seconds; stars at or left of xMin are left alone.
    void AnimateUnlock(float xMin, float xMax);

private:
    void CollectItems();
};

} // namespace lw
