#pragma once
// One steering rule of a wisp: each physics step it proposes a velocity change, and it can flag news for the
// wisp (notify) or that its job is done (clear).

#include "engine/core/Math.h"

namespace lw {

class IPhysicModifier {
public:
    virtual ~IPhysicModifier() = default;
    /// The velocity change for this physics step (only x and y are used).
    virtual Vec3 Execute() = 0;
    /// True once the modifier is finished and must be removed.
    virtual bool ClearFlag() = 0;
    /// True when the modifier has news; may consume it, so it is asked once per step.
    virtual bool NotifyFlag() = 0;
};

} // namespace lw
