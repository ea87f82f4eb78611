/*
 * Builds a path tween from the component's reflected waypoints and settings and keeps its handle
 * for pausing and killing. Calling Play again starts a new flight; a paused one resumes through
 * the handle that Tween() returns.
 */
#include "engine/tween/TweenPath.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace lw {

LW_REGISTER_COMPONENT(TweenPath);

void TweenPath::Reflect(Reflector& r) {
    r.Field("waypoints", waypoints);
    r.Field("duration", duration);
    r.Field("delay", delay);
    r.Field("ease", ease);
    r.Field("loops", loops);
    r.Field("loopType", loopType);
    r.Field("pathResolution", pathResolution);
    r.Field("isLocal", isLocal);
    r.Field("relative", relative);
    r.Field("autoPlay", autoPlay);
}

void TweenPath::Start() {
    if (autoPlay) Play();
}

void TweenPath::Play() {
    _tween.Kill();
    Transform& t = GetTransform();
    // Offsets are added to a copy, so replays don't pile up in waypoints. From (2, 0, 0), an
    // offset of (1, 0, 0) becomes (3, 0, 0).
    std::vector<Vec3> points = waypoints;
    if (relative) {
        const Vec3 from = isLocal ? t.LocalPosition() : t.Position();
        for (Vec3& p : points)
            p += from;
    }
    _tween = (isLocal ? Tweens::LocalPath(t, points, duration, pathResolution)
                      : Tweens::Path(t, points, duration, pathResolution))
                 .SetEase(ease)
                 .SetDelay(delay)
                 .SetLoops(loops, loopType)
                 .SetLink(*this)
                 .OnComplete([this] { onComplete.Raise(); });
}

void TweenPath::Pause() {
    _tween.Pause();
}

void TweenPath::Kill() {
    // Stops the flight where it is, without raising onComplete.
    _tween.Kill();
}

void TweenPath::OnDestroy() {
    _tween.Kill();
}

} // namespace lw
