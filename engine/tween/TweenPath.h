#pragma once
// TweenPath: a path move set up in a scene: the object flies from where it stands along a Catmull-Rom curve
// through the waypoints. Other components read the waypoints (to build their own flights) or call Play().

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

class TweenPath final : public Component {
    LW_COMPONENT(TweenPath)
public:
    void Reflect(Reflector& r) override;

    /// World points (local to the parent with isLocal; offsets from the start with relative).
    std::vector<Vec3> waypoints;
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int pathResolution = 10;
    bool isLocal = false;
    bool relative = false;
    /// Starts on the component's first frame.
    bool autoPlay = false;
    Event<> onComplete;

    /// Starts the flight from the object's current position (a running one starts over).
    void Play();
    void Pause();
    void Kill();
    bool IsPlaying() const { return _tween.IsPlaying(); }
    TweenHandle Tween() const { return _tween; }

    void Start() override;
    void OnDestroy() override;

private:
    TweenHandle _tween;
};

} // namespace lw
