/*
 * Each step looks up the wisp's place in the swarm list, turns it into an angle that drifts with
 * game time, and returns a small pull along that angle less a tenth of the current velocity.
 */
#include "game/gameplay/ShapeTestModifier.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/gameplay/WispStearingBehaviour.h"

namespace lw {

ShapeTestModifier::ShapeTestModifier(WispStearingBehaviour& steering, const std::vector<Ref<Object>>& swarmWisps,
                                     std::shared_ptr<LifeToken> listLife)
    : _steering(steering.WeakAs<WispStearingBehaviour>()), _swarmWisps(&swarmWisps), _listLife(std::move(listLife)) {}

int ShapeTestModifier::RingStep(int count) {
    // Whole-number division: 40 wisps stand 9 degrees apart, 7 stand 51 apart with a last gap of
    // 54, and above 360 wisps the step is 0.
    return count > 0 ? 360 / count : 0;
}

Vec2 ShapeTestModifier::Pull(float t, int index, int count, Vec2 velocity) {
    const float theta = static_cast<float>(RingStep(count) * index) * PI / 180 - t;
    return {0.1f * std::cos(theta) - 0.1f * velocity.x, 0.1f * std::sin(theta) - 0.1f * velocity.y};
}

Vec3 ShapeTestModifier::Execute() {
    WispStearingBehaviour* steering = _steering.Get();
    if (!steering) return {};
    int index = -1, count = 0;
    // The list is held by raw pointer, so the owner's life must be checked before it is touched.
    if (_listLife && _listLife->alive) {
        const Object* self = &steering->GetObject();
        count = static_cast<int>(_swarmWisps->size());
        for (int i = 0; i < count; ++i)
            if ((*_swarmWisps)[static_cast<size_t>(i)].Get() == self) {
                index = i;
                break;
            }
    }
    vel = Pull(static_cast<float>(Time::GameTime()), index, count, steering->Velocity());
    return {vel, 0};
}

} // namespace lw
