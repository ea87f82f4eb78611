/*
 * Runs the fogs side by side through one swell of their strength and reports the end through a
 * separate timer.
 */
#include "game/ui/QMLogoAnimation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

namespace lw {

LW_REGISTER_COMPONENT(QMLogoAnimation);

void QMLogoAnimation::Reflect(Reflector& r) {
    r.Field("fogs", fogs);
}

void QMLogoAnimation::Awake() {
    for (auto& fog : fogs)
        if (fog) fog->GetObject().SetActive(false);
}

void QMLogoAnimation::Run(float duration, std::function<void()> onFinished) {
    for (auto& ref : fogs) {
        MovingFog* fog = ref.Get();
        if (!fog) continue;
        fog->GetObject().SetActive(true);
        // Read before the tween overwrites FogStrength, as it is both the peak and the value put
        // back at the end. With strength 0.8 and duration 4, the fog takes 2 seconds up to 0.8 and
        // 2 back to 0.
        const float strength = fog->FogStrength;
        WeakPtr<MovingFog> weak = fog->WeakAs<MovingFog>();
        // Up to its strength and back to nothing: two half-length legs, there and back.
        Tweens::To([weak] { return weak ? weak->FogStrength : 0.0f; },
                   [weak](float v) {
                       if (weak) weak->FogStrength = v;
                   },
                   strength, duration / 2)
            .FromValue(0.0f)
            .SetEase(Ease::OutQuad)
            .SetLoops(2, LoopType::Yoyo)
            .SetLink(*fog)
            .OnComplete([weak, strength] {
                if (!weak) return;
                weak->FogStrength = strength;
                weak->GetObject().SetActive(false);
            });
    }
    // The callback hangs on this timer and not on the tweens, so it also comes when the list holds
    // no fogs.
    ExecuteDelayed(*this, duration, [onFinished = std::move(onFinished)] {
        if (onFinished) onFinished();
    });
}

} // namespace lw
