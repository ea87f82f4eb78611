#pragma once
// CanvasGroup: fades and locks a UI subtree. Alpha multiplies down the tree (a group at 0.5 inside one at
// 0.5 draws at 0.25); a non-interactable group makes the buttons and toggles below it ignore presses; a
// group that does not block the pointer lets presses through to whatever is below (or to the world).

#include "engine/core/Component.h"

namespace lw {

class CanvasGroup final : public Component {
    LW_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Reflect(Reflector& r) override;
};

} // namespace lw
