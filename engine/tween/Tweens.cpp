/*
 * Fills in tween records for the public calls and returns their index and generation as a handle.
 * Transform calls go through TransformTween, which also sets the link and the target; the To calls
 * go through Custom and then store their getter and setter. Create has already queued the record
 * by then, but it is not stepped before a later pass of the system, so fields set after Create are
 * still in time.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace lw {

namespace {

TweenHandle HandleOf(const Tween& t) {
    return {t.index, t.generation};
}

Tween& TransformTween(TweenKind kind, Transform& t, TweenTarget target, int axis, Tween::Values end, int components,
                      float duration) {
    Tween& tw = TweenSystem::Get().Create(kind);
    tw.target = target;
    tw.transform = &t;
    tw.axis = axis;
    tw.components = components;
    tw.end = end;
    // A negative duration becomes 0, and such a tween finishes on its first step.
    tw.duration = std::max(0.0f, duration);
    // The system checks this link before it steps the tween, because tw.transform is a plain
    // pointer that does not keep the object alive.
    tw.life = t.GetObject().Life();
    tw.targetId = &t;
    return tw;
}

TweenHandle VectorTween(Transform& t, TweenTarget target, Vec3 to, float duration) {
    return HandleOf(TransformTween(TweenKind::Value, t, target, -1, {to.x, to.y, to.z, 0}, 3, duration));
}

TweenHandle AxisTween(Transform& t, TweenTarget target, int axis, float to, float duration) {
    // The end value sits in slot 0 whatever the axis, since Read and Write map that slot to the
    // chosen coordinate.
    return HandleOf(TransformTween(TweenKind::Value, t, target, axis, {to, 0, 0, 0}, 1, duration));
}

/// A custom value tween with end values packed into the record's four slots; the caller stores its functions.
Tween& Custom(Tween::Values end, int components, float duration) {
    // Sets neither link nor target; FieldOfView, Fade and ColorTo add both through the handle.
    Tween& tw = TweenSystem::Get().Create(TweenKind::Value);
    tw.components = components;
    tw.end = end;
    tw.duration = std::max(0.0f, duration);
    return tw;
}

TweenHandle PathTween(Transform& t, TweenTarget target, const std::vector<Vec3>& waypoints, float duration,
                      int resolution) {
    Tween& tw = TransformTween(TweenKind::Path, t, target, -1, {}, 3, duration);
    // At this stage points holds the raw waypoints. Begin puts the current position in front of
    // them, and BuildPath replaces them with curve samples. With no waypoints the target stays
    // where it is.
    tw.points.assign(waypoints.begin(), waypoints.end());
    tw.resolution = resolution;
    return HandleOf(tw);
}

} // namespace

TweenHandle Tweens::Move(Transform& t, Vec3 to, float d) {
    return VectorTween(t, TweenTarget::Position, to, d);
}
TweenHandle Tweens::MoveX(Transform& t, float to, float d) {
    return AxisTween(t, TweenTarget::Position, 0, to, d);
}
TweenHandle Tweens::MoveY(Transform& t, float to, float d) {
    return AxisTween(t, TweenTarget::Position, 1, to, d);
}
TweenHandle Tweens::LocalMove(Transform& t, Vec3 to, float d) {
    return VectorTween(t, TweenTarget::LocalPosition, to, d);
}
TweenHandle Tweens::LocalMoveX(Transform& t, float to, float d) {
    return AxisTween(t, TweenTarget::LocalPosition, 0, to, d);
}
TweenHandle Tweens::LocalMoveY(Transform& t, float to, float d) {
    return AxisTween(t, TweenTarget::LocalPosition, 1, to, d);
}
TweenHandle Tweens::Scale(Transform& t, Vec3 to, float d) {
    return VectorTween(t, TweenTarget::LocalScale, to, d);
}
TweenHandle Tweens::Scale(Transform& t, float to, float d) {
    return Scale(t, Vec3{to, to, to}, d);
}

TweenHandle Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    // There are no end values to pass: Begin takes the present local position as the origin, and
    // BuildShake makes the offsets around it from the settings below.
    Tween& tw = TransformTween(TweenKind::Shake, t, TweenTarget::LocalPosition, -1, {}, 3, duration);
    tw.strength = strength;
    tw.vibrato = vibrato;
    tw.randomness = randomness;
    tw.fadeOut = fadeOut;
    return HandleOf(tw);
}

TweenHandle Tweens::Path(Transform& t, const std::vector<Vec3>& waypoints, float duration, int resolution) {
    return PathTween(t, TweenTarget::Position, waypoints, duration, resolution);
}

TweenHandle Tweens::LocalPath(Transform& t, const std::vector<Vec3>& waypoints, float duration, int resolution) {
    return PathTween(t, TweenTarget::LocalPosition, waypoints, duration, resolution);
}

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    Tween& tw = Custom({to, 0, 0, 0}, 1, duration);
    // Unless MakeFrom has fixed the start, the getter is read when the tween begins. The steps
    // after that call just the setter.
    tw.getFloat = std::move(getter);
    tw.setFloat = std::move(setter);
    return HandleOf(tw);
}

TweenHandle Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    Tween& tw = Custom({to.x, to.y, 0, 0}, 2, duration);
    tw.getVec2 = std::move(getter);
    tw.setVec2 = std::move(setter);
    return HandleOf(tw);
}

TweenHandle Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    Tween& tw = Custom({to.x, to.y, to.z, 0}, 3, duration);
    tw.getVec3 = std::move(getter);
    tw.setVec3 = std::move(setter);
    return HandleOf(tw);
}

TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    // The slots go r, g, b, a, the order in which Read and Write handle a colour.
    Tween& tw = Custom({to.r, to.g, to.b, to.a}, 4, duration);
    tw.getColor = std::move(getter);
    tw.setColor = std::move(setter);
    return HandleOf(tw);
}

TweenHandle Tweens::Sequence() {
    // Adopt extends the duration with each child and refuses once the sequence has started, so
    // children have to be added before its first step.
    return HandleOf(TweenSystem::Get().Create(TweenKind::Sequence));
}

int Tweens::Kill(const void* target, bool complete) {
    // Targets are compared by address; null matches nothing and gives 0.
    return TweenSystem::Get().KillTarget(target, complete);
}
int Tweens::KillAll(bool complete) {
    return TweenSystem::Get().KillAll(complete);
}
size_t Tweens::ActiveCount() {
    return TweenSystem::Get().ActiveCount();
}
Ease Tweens::DefaultEase() {
    return TweenSystem::Get().DefaultEase();
}
void Tweens::SetDefaultEase(Ease ease) {
    // Create copies the default into the new record, so tweens already made keep their ease.
    TweenSystem::Get().SetDefaultEase(ease);
}

} // namespace lw
