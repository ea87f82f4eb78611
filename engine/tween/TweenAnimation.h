#pragma once
// TweenAnimation: a tween set up in a scene and played by id ("scale_up", "bounce"): a move, local move or
// scale of its object to endValue (or from it), with its duration, delay, ease and loops. An object may carry
// several; PlayById plays the ones with that id.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/tween/TweenHandle.h"

namespace lw {

enum class TweenAnimationType { Move = 0, LocalMove = 1, Scale = 2 };

class TweenAnimation final : public Component {
    LW_COMPONENT(TweenAnimation)
public:
    void Reflect(Reflector& r) override;

    std::string id;
    TweenAnimationType animationType = TweenAnimationType::Scale;
    Vec3 endValue{1, 1, 1};
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool isFrom = false;
    bool isRelative = false;
    /// Starts on the component's first frame.
    bool autoPlay = false;
    Event<> onComplete;

    /// Starts the tween from the object's current state (a running one starts over).
    void Play();
    void Kill(bool complete = false);
    bool IsPlaying() const { return _tween.IsPlaying(); }
    /// Plays every enabled TweenAnimation on the object with this id; returns how many.
    static int PlayById(Object& object, const std::string& id);

    void Start() override;
    void OnDestroy() override;

private:
    TweenHandle _tween;
};

} // namespace lw

LW_ENUM_NAMES(lw::TweenAnimationType, {"Move", 0}, {"LocalMove", 1}, {"Scale", 2});
