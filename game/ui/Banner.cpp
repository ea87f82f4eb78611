#include "game/ui/Banner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace lw {

LW_REGISTER_COMPONENT(Banner);

const char* BannerTypeName(Banner::BannerType type) {
    switch (type) {
    case Banner::BannerType::Rating: return "Rating";
    case Banner::BannerType::MoreApps: return "MoreApps";
    case Banner::BannerType::Soundtrack: return "Soundtrack";
    default: return "None";
    }
}

void Banner::Reflect(Reflector& r) { r.Field("type", type); }

void Banner::Awake() { _restY = GetTransform().LocalPosition().y; }

void Banner::Show(bool alreadyActive) {
    GetObject().SetActive(true);
    _move.Kill();
    Vec3 p = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({p.x, _restY, p.z});
    if (alreadyActive) return;
    _move = Tweens::LocalMoveY(GetTransform(), _restY, UI_TRANSITION_DURATION)
                .FromValue(_restY - SLIDE_DISTANCE)
                .SetEase(Ease::OutBack)
                .SetDelay(0.75f)
                .SetUnscaled();
}

void Banner::Hide() {
    _move.Kill();
    const float y = GetTransform().LocalPosition().y;
    _move = Tweens::LocalMoveY(GetTransform(), y - SLIDE_DISTANCE, UI_TRANSITION_DURATION)
                .SetEase(Ease::OutBack)
                .SetUnscaled()
                .OnComplete([this] {
                    Vec3 p = GetTransform().LocalPosition();
                    GetTransform().SetLocalPosition({p.x, _restY, p.z});
                    GetObject().SetActive(false);
                });
}

} // namespace lw
