#pragma once
// Tweens: where tweens are made. Every function starts a tween at once (after its delay, from the next frame
// update) and returns its handle; durations are seconds of scaled game time unless SetUnscaled is asked for.
// Transform tweens are linked to the transform's object (killed with it) and targeted at the transform, so
// Kill(&transform) stops them. A tween's ease is the default ease (settable) until SetEase.
//
//   Tweens::LocalMoveY(container, upY, smashDuration).From().SetEase(Ease::InOutCubic);
//   Tweens::Sequence().Append(a).AppendInterval(0.5f).AppendCallback([] { ... }).SetLoops(-1);

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class Transform;

class Tweens final {
public:
    Tweens() = delete;

    static TweenHandle Move(Transform& t, Vec3 to, float duration);
    static TweenHandle MoveX(Transform& t, float to, float duration);
    static TweenHandle MoveY(Transform& t, float to, float duration);
    static TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
    static TweenHandle LocalMoveX(Transform& t, float to, float duration);
    static TweenHandle LocalMoveY(Transform& t, float to, float duration);
    static TweenHandle Scale(Transform& t, Vec3 to, float duration);
    static TweenHandle Scale(Transform& t, float to, float duration);

    /// Shakes the local position around where it stands when the shake starts, and ends exactly there.
    /// strength: largest offset; vibrato: direction changes per second; randomness: degrees (0-180) by which
    /// each change may stray from turning straight back; fadeOut: offsets shrink to nothing towards the end.
    static TweenHandle ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    /// Moves the position along a Catmull-Rom curve from where it stands through the waypoints, at even speed
    /// (resolution: samples per segment for measuring the curve).
    static TweenHandle Path(Transform& t, const std::vector<Vec3>& waypoints, float duration, int resolution = 10);
    static TweenHandle LocalPath(Transform& t, const std::vector<Vec3>& waypoints, float duration, int resolution = 10);

    /// Any value through a getter and setter.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
    static TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
    static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);

    /// A camera's field of view: anything with a `fieldOfView` field (or FieldOfView()/SetFieldOfView) and a
    /// Life(); killed with it and found by Kill(&camera).
    template <class C> static TweenHandle FieldOfView(C& camera, float to, float duration) {
        std::function<float()> get;
        std::function<void(float)> set;
        if constexpr (requires { camera.fieldOfView; }) {
            get = [&camera] { return camera.fieldOfView; };
            set = [&camera](float v) { camera.fieldOfView = v; };
        } else {
            get = [&camera] { return camera.FieldOfView(); };
            set = [&camera](float v) { camera.SetFieldOfView(v); };
        }
        return To(std::move(get), std::move(set), to, duration).SetLink(camera.Life()).SetTarget(&camera);
    }
    /// Alpha of anything with an `alpha` field (canvas groups, UI graphics), else the alpha of its `color`
    /// (sprites, texts), else Alpha()/SetAlpha; linked to its Life() and found by Kill(&target).
    template <class T> static TweenHandle Fade(T& target, float to, float duration) {
        std::function<float()> get;
        std::function<void(float)> set;
        if constexpr (requires { target.alpha; }) {
            get = [&target] { return target.alpha; };
            set = [&target](float v) { target.alpha = v; };
        } else if constexpr (requires { target.color.a; }) {
            get = [&target] { return target.color.a; };
            set = [&target](float v) { target.color.a = v; };
        } else {
            get = [&target] { return target.Alpha(); };
            set = [&target](float v) { target.SetAlpha(v); };
        }
        return To(std::move(get), std::move(set), to, duration).SetLink(target.Life()).SetTarget(&target);
    }
    /// Colour of anything with a `color` field (or GetColor()/SetColor) and a Life().
    template <class T> static TweenHandle ColorTo(T& target, Color to, float duration) {
        std::function<Color()> get;
        std::function<void(Color)> set;
        if constexpr (requires { target.color; }) {
            get = [&target] { return target.color; };
            set = [&target](Color c) { target.color = c; };
        } else {
            get = [&target] { return target.GetColor(); };
            set = [&target](Color c) { target.SetColor(c); };
        }
        return To(std::move(get), std::move(set), to, duration).SetLink(target.Life()).SetTarget(&target);
    }

    /// An empty sequence to fill with Append, Insert, intervals and callbacks.
    static TweenHandle Sequence();

    /// Kills every running tween with this target (a transform for transform tweens); returns how many.
    static int Kill(const void* target, bool complete = false);
    static int KillAll(bool complete = false);
    static size_t ActiveCount();

    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
};

} // namespace lw
