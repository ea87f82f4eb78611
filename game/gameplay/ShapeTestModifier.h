#pragma once
// A resting swarm's formation: each wisp is drawn to its own angle on a slowly turning ring, the angles spread
// by the wisp's place in the swarm list, with a little damping. Never finishes.

#include <memory>
#include <vector>

#include "engine/core/Life.h"
#include "engine/core/Ref.h"
#include "game/gameplay/IPhysicModifier.h"

namespace lw {

class Object;
class WispStearingBehaviour;

class ShapeTestModifier final : public IPhysicModifier {
public:
    /// swarmWisps is the swarm's list, read every step; listLife is its owner's life, so a list whose owner is
    /// gone reads as empty.
    ShapeTestModifier(WispStearingBehaviour& steering, const std::vector<Ref<Object>>& swarmWisps,
                      std::shared_ptr<LifeToken> listLife);

    Vec3 Execute() override;
    bool ClearFlag() override { return false; }
    bool NotifyFlag() override { return false; }

    /// Degrees between neighbours on the ring: 360 / count in whole degrees, 0 for an empty swarm.
    static int RingStep(int count);
    /// The pull at game time t for the wisp at index (-1 when not in the list) moving at velocity.
    static Vec2 Pull(float t, int index, int count, Vec2 velocity);

    /// The last result.
    Vec2 vel;

private:
    WeakPtr<WispStearingBehaviour> _steering;
    const std::vector<Ref<Object>>* _swarmWisps;
    std::shared_ptr<LifeToken> _listLife;
};

} // namespace lw
