#include "game/ui/SlideIn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(SlideIn);

void SlideIn::Awake() {
    _restY = GetTransform().LocalPosition().y;
}

void SlideIn::Show(bool alreadyActive) {
    GetObject().SetActive(true);
    _move.Kill();
    if (alreadyActive) return;
    _move = Tweens::LocalMoveY(GetTransform(), _restY, UI_TRANSITION_DURATION)
                .FromValue(_restY + SLIDE_DISTANCE)
                .SetEase(Ease::OutBack)
                .SetDelay(UI_TRANSITION_DURATION)
                .SetUnscaled()
                .OnStart([this] { AudioShared<AudioService>().PlayClip(showSound, showVolume); });
}

void SlideIn::Hide() {
    _move.Kill();
    const float y = GetTransform().LocalPosition().y;
    _move = Tweens::LocalMoveY(GetTransform(), y + SLIDE_DISTANCE, UI_TRANSITION_DURATION)
                .SetEase(Ease::OutBack)
                .SetUnscaled()
                .OnComplete([this] {
                    Vec3 p = GetTransform().LocalPosition();
                    GetTransform().SetLocalPosition({p.x, _restY, p.z});
                    GetObject().SetActive(false);
                });
}

} // namespace lw
