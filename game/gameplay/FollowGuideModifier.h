#pragma once
// A swarm wisp's pull towards the guide: the offset to the guide less a little of its own velocity, added
// every step, so it acts as a lightly damped spring. Never finishes.

#include "engine/core/Life.h"
#include "engine/core/Ref.h"
#include "game/gameplay/IPhysicModifier.h"

namespace lw {

class Object;
class WispStearingBehaviour;

class FollowGuideModifier final : public IPhysicModifier {
public:
    static constexpr float DAMPING = 0.05f;

    FollowGuideModifier(Object& guide, WispStearingBehaviour& steering);

    /// Zero once the guide is gone: the wisp then drifts on its own velocity.
    Vec3 Execute() override;
    bool ClearFlag() override { return false; }
    bool NotifyFlag() override { return false; }

private:
    Ref<Object> _guide;
    WeakPtr<WispStearingBehaviour> _steering;
};

} // namespace lw
