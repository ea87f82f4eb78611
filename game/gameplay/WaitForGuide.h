#pragma once
// A waiting wisp's rule: nothing while the guide is outside the attraction radius; inside it a moving wisp is
// pulled towards the guide (and notifies once per approach), and the wisp is done (clear) once it is within 0.2
// of the guide or has slowed to 0.5 or less.

#include "engine/core/Life.h"
#include "engine/core/Ref.h"
#include "game/gameplay/IPhysicModifier.h"

namespace lw {

class Object;
class WispStearingBehaviour;

class WaitForGuide final : public IPhysicModifier {
public:
    static constexpr float COLLECT_DISTANCE = 0.2f;
    static constexpr float MIN_PULL_SPEED = 0.5f;

    WaitForGuide(Object& guide, WispStearingBehaviour& steering);

    Vec3 Execute() override;
    /// Stays true once set.
    bool ClearFlag() override { return clearFlag; }
    /// True once per approach into the radius; asking resets it.
    bool NotifyFlag() override;

    bool clearFlag = false;
    bool notifyFlag = false;
    bool notifyFlagSet = false;

private:
    Ref<Object> _guide;
    WeakPtr<WispStearingBehaviour> _steering;
};

} // namespace lw
