#pragma once
// The animation a level plays while it is set up. This base has nothing to show and reports itself finished
// at once; the level intros derive from it.

#include <functional>

#include "engine/core/Component.h"

namespace lw {

class LevelIntroAnimationBase : public Component {
    LW_COMPONENT(LevelIntroAnimationBase)
public:
    virtual void Run(std::function<void()> onFinished);
};

} // namespace lw
