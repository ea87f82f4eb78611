#pragma once
// QMLogoAnimation: the studio logo's fogs. They stay hidden until Run, which lets each fog rise from nothing to
// its own strength and fall back over the given duration, then hides it again with its strength restored.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/MovingFog.h"

namespace lw {

class QMLogoAnimation final : public Component {
    LW_COMPONENT(QMLogoAnimation)
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    /// Plays the fogs over duration seconds and calls onFinished after duration seconds.
    void Run(float duration, std::function<void()> onFinished);

    std::vector<Ref<MovingFog>> fogs;
};

} // namespace lw
