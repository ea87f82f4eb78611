#pragma once
// The standard easing curves: maps a tween's progress t in [0, 1] to the fraction of the change applied.
// Back overshoots by 1.70158 (in-out: 1.70158 x 1.525); elastic and bounce use the usual constants.

#include "engine/core/Reflection.h"

namespace lw {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Eases final {
public:
    static constexpr float BACK_OVERSHOOT = 1.70158f;
    /// The eased value at t (t is clamped to [0, 1]); 0 at t = 0 and 1 at t = 1 for every curve.
    static float Evaluate(Ease ease, float t);
};

} // namespace lw

LW_ENUM_NAMES(lw::Ease, {"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3}, {"InQuad", 4}, {"OutQuad", 5},
              {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9}, {"InQuart", 10}, {"OutQuart", 11},
              {"InOutQuart", 12}, {"InExpo", 13}, {"OutExpo", 14}, {"InOutExpo", 15}, {"InCirc", 16}, {"OutCirc", 17},
              {"InOutCirc", 18}, {"InBack", 19}, {"OutBack", 20}, {"InOutBack", 21}, {"InElastic", 22},
              {"OutElastic", 23}, {"InOutElastic", 24}, {"InBounce", 25}, {"OutBounce", 26}, {"InOutBounce", 27});
