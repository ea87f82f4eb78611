#include "game/ui/Popup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(Popup);

void Popup::Awake() {
    _restY = GetTransform().LocalPosition().y;
}

void Popup::Show() {
    GetObject().SetActive(true);
    _move.Kill();
    _move = Tweens::LocalMoveY(GetTransform(), _restY, UI_TRANSITION_DURATION)
                .FromValue(_restY - SCREEN_HEIGHT)
                .SetEase(Ease::OutBack)
                .SetDelay(UI_TRANSITION_DURATION)
                .SetUnscaled()
                .OnStart([this] { AudioShared<AudioService>().PlayClip(showSound, showVolume); });
}

void Popup::Hide() {
    _move.Kill();
    const float y = GetTransform().LocalPosition().y;
    _move = Tweens::LocalMoveY(GetTransform(), y - SCREEN_HEIGHT, UI_TRANSITION_DURATION)
                .SetEase(Ease::OutBack)
                .SetUnscaled()
                .OnComplete([this] {
                    Vec3 p = GetTransform().LocalPosition();
                    GetTransform().SetLocalPosition({p.x, _restY, p.z});
                    GetObject().SetActive(false);
                });
}

} // namespace lw
