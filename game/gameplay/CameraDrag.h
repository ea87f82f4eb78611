#pragma once
// CameraDrag: lets the player drag a camera sideways. The content under the finger moves with it; on release
// the camera glides on with the speed of the last frame (slowing by decelerationRate per second), or, with
// shouldSnap, eases to the nearest stop in the direction of that last movement. A new press ends gliding and
// snapping at once. Runs after all other per-frame updates so it sees the camera where they left it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class CameraDrag final : public Component {
    LW_COMPONENT(CameraDrag)
public:
    /// Screen pixels are taken at this depth in front of the camera (the plane that moves with the finger).
    static constexpr float HIT_DEPTH = 20;

    float fixedY = 0;
    float fixedZ = 0;
    float minX = 0;
    float maxX = 14;
    /// Fraction of the inertial speed left after one second.
    float decelerationRate = 0.05f;
    float snapDuration = 1.5f;
    std::vector<Ref<Object>> snapPositions;
    bool shouldSnap = false;
    /// The width (world units at the stands' plane) each stand is meant to show; 0 = whatever the camera shows.
    /// A narrower screen sees less of it, so the camera may then move that much less than the difference to
    /// either side of a stand (and rests at either end of it): on a square screen both ends of a world stay
    /// reachable.
    float standWidth = 0;
    /// How far (as a fraction of the screen height) the pointer must move during a press before the press
    /// counts as a drag, so that buttons on the dragged content do not take it as a tap.
    float dragStartDistance = 0.03f;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

    /// Kills a running snap tween without completing it.
    void ClearTween();
    /// The stop to snap to from currentX when the last movement had the given sign (+1 or -1).
    float GetClosestSnapx(float currentX, float sign) const;

    float Speed() const { return _speed; }
    bool IsSnapping() const { return _snapTween.IsActive(); }
    /// True from the moment the current (or just released) press moved further than dragStartDistance until
    /// the pointer has been up for a whole frame.
    bool WasDragged() const { return _dragged; }
    /// How far the camera may move to either side of a stand: half of what the screen shows less than
    /// standWidth (0 where it shows all of it).
    float StandReach() const;

private:
    float WorldX(Vec3 screen) const;
    void MoveTo(float x);

    Vec3 _hitPosition{};
    Vec3 _lastHitPosition{};
    Vec3 _cameraPosition{};
    float _speed = 0;
    TweenHandle _snapTween;
    std::vector<float> _sortedSnapX;
    bool _dragged = false;
};

} // namespace lw
