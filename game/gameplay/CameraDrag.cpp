#include "game/gameplay/CameraDrag.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"

namespace lw {

LW_REGISTER_COMPONENT(CameraDrag);

void CameraDrag::Reflect(Reflector& r) {
    r.Field("fixedY", fixedY);
    r.Field("fixedZ", fixedZ);
    r.Field("minX", minX);
    r.Field("maxX", maxX);
    r.Field("decelerationRate", decelerationRate);
    r.Field("snapDuration", snapDuration);
    r.Field("snapPositions", snapPositions);
    r.Field("shouldSnap", shouldSnap);
    r.Field("dragStartDistance", dragStartDistance);
    r.Field("standWidth", standWidth);
}

void CameraDrag::Awake() {
    const Vec3 p = GetTransform().Position();
    fixedY = p.y;
    fixedZ = p.z;
}

void CameraDrag::Start() {
    _sortedSnapX.clear();
    for (const Ref<Object>& s : snapPositions)
        if (s) _sortedSnapX.push_back(s->GetTransform().Position().x);
    std::sort(_sortedSnapX.begin(), _sortedSnapX.end());
}

void CameraDrag::OnDisable() {
    ClearTween();
    _speed = 0;
    _dragged = false;
}

float CameraDrag::WorldX(Vec3 screen) const {
    return Input::ScreenToWorld({screen.x, screen.y}, screen.z).x;
}

float CameraDrag::StandReach() const {
    const Camera* camera = GetComponent<Camera>();
    if (standWidth <= 0 || !camera) return 0;
    const float seen = 2 * std::fabs(fixedZ) * std::tan(camera->fieldOfView * 0.5f * DEG2RAD) * camera->Aspect();
    return std::max(0.0f, (standWidth - seen) * 0.5f);
}

void CameraDrag::MoveTo(float x) {
    const float reach = StandReach();
    GetTransform().SetPosition({std::clamp(x, minX - reach, maxX + reach), fixedY, fixedZ});
}

void CameraDrag::LateUpdate() {
    // The first finger (or the mouse) drags the map even where it pressed a button: a child's drag often starts
    // on one. The interface claims such a press from the pointer, so the drag reads the finger itself.
    bool pressed = false, held = false, released = false;
    Vec2 pointer = Input::PointerPosition();
    if (Input::TouchCount() > 0) {
        const Touch& t = Input::GetTouch(0);
        pointer = t.position;
        pressed = t.phase == TouchPhase::Began;
        released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
        held = !released;
    }
    const Vec3 here{pointer.x, pointer.y, HIT_DEPTH};
    const float dt = Time::DeltaTime();
    if (pressed) {
        ClearTween();
        _hitPosition = _lastHitPosition = here;
        _cameraPosition = GetTransform().Position();
        _speed = 0;
        _dragged = false;
    }
    if (held) {
        MoveTo(_cameraPosition.x + WorldX(_hitPosition) - WorldX(here));
        _lastHitPosition = here;
        const float slop = dragStartDistance * Input::ScreenSize().y;
        if (!_dragged && Vec2::Distance({_hitPosition.x, _hitPosition.y}, pointer) > slop) {
            _dragged = true;
            // A press that became a scroll is no longer a tap on the button it started on.
            if (auto* ui = Engine::Get().FindSystem<UISystem>()) ui->CancelPress();
        }
    } else if (!released) {
        _dragged = false;
    }
    if (released) {
        const float d = WorldX(_lastHitPosition) - WorldX(here);
        if (shouldSnap) {
            // A tap (a press that never became a drag) settles on the nearest stop: a finger's wiggle while
            // tapping a button must not turn the page.
            const float x = GetTransform().Position().x;
            const float ahead = GetClosestSnapx(x, 1), behind = GetClosestSnapx(x, -1);
            const float target = _dragged ? GetClosestSnapx(x, d >= 0 ? 1.0f : -1.0f)
                                 : std::fabs(ahead - x) <= std::fabs(behind - x) ? ahead
                                                                                 : behind;
            _snapTween = Tweens::MoveX(GetTransform(), target, snapDuration).SetEase(Ease::OutQuad).OnComplete([this] {
                _snapTween = {};
            });
        } else {
            // A frozen frame (time scale 0) has no speed to measure.
            _speed = dt > 0 ? d / dt : 0;
        }
    }
    if (std::fabs(_speed) <= 0.01f) {
        _speed = 0;
        return;
    }
    MoveTo(GetTransform().Position().x + _speed * dt);
    _speed *= std::pow(decelerationRate, dt);
}

void CameraDrag::ClearTween() {
    _snapTween.Kill(false);
    _snapTween = {};
}

float CameraDrag::GetClosestSnapx(float currentX, float sign) const {
    if (_sortedSnapX.empty()) return currentX;
    // Each stand is one stop, or two (its ends' views) where the screen shows less than a stand's width.
    const float reach = StandReach();
    const float first = _sortedSnapX.front() - reach, last = _sortedSnapX.back() + reach;
    if (currentX < first) return first;
    if (currentX > last) return last;
    float best = first;
    float bestDistance = std::numeric_limits<float>::max();
    for (float stand : _sortedSnapX) {
        for (float s : {stand - reach, stand + reach}) {
            if (sign > 0 ? s < currentX : s >= currentX) continue;
            const float distance = std::fabs(s - currentX);
            if (distance < bestDistance) {
                best = s;
                bestDistance = distance;
            }
            if (reach <= 0) break;
        }
    }
    return best;
}

} // namespace lw
