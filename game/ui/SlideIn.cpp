#include "game/ui/SlideIn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/UIMotion.h"

namespace lw {

LW_REGISTER_COMPONENT(SlideIn);

void SlideIn::Awake() { _restY = GetTransform().LocalPosition().y; }

void SlideIn::Show(bool alreadyActive) {
    GetObject().SetActive(true);
    if (_move) StopRoutine(_move);
    _move = 0;
    if (alreadyActive) return;
    _move = StartRoutine(UIMotion::MoveLocalY(GetTransform(), _restY + SLIDE_DISTANCE, _restY, UI_TRANSITION_DURATION,
                                              UI_TRANSITION_DURATION, UIMotion::EaseOutBack, [this] { _move = 0; }));
}

void SlideIn::Hide() {
    if (_move) StopRoutine(_move);
    const float y = GetTransform().LocalPosition().y;
    _move = StartRoutine(UIMotion::MoveLocalY(GetTransform(), y, y + SLIDE_DISTANCE, UI_TRANSITION_DURATION, 0,
                                              UIMotion::EaseOutBack, [this] {
                                                  _move = 0;
                                                  Vec3 p = GetTransform().LocalPosition();
                                                  GetTransform().SetLocalPosition({p.x, _restY, p.z});
                                                  GetObject().SetActive(false);
                                              }));
}

} // namespace lw
