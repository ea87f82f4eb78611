#include "game/ui/Popup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/UIMotion.h"

namespace lw {

LW_REGISTER_COMPONENT(Popup);

void Popup::Awake() { _restY = GetTransform().LocalPosition().y; }

void Popup::Show() {
    GetObject().SetActive(true);
    if (_move) StopRoutine(_move);
    _move = StartRoutine(UIMotion::MoveLocalY(GetTransform(), _restY - SCREEN_HEIGHT, _restY, UI_TRANSITION_DURATION,
                                              UI_TRANSITION_DURATION, UIMotion::EaseOutBack, [this] { _move = 0; }));
}

void Popup::Hide() {
    if (_move) StopRoutine(_move);
    const float y = GetTransform().LocalPosition().y;
    _move = StartRoutine(UIMotion::MoveLocalY(GetTransform(), y, y - SCREEN_HEIGHT, UI_TRANSITION_DURATION, 0,
                                              UIMotion::EaseOutBack, [this] {
                                                  _move = 0;
                                                  Vec3 p = GetTransform().LocalPosition();
                                                  GetTransform().SetLocalPosition({p.x, _restY, p.z});
                                                  GetObject().SetActive(false);
                                              }));
}

} // namespace lw
