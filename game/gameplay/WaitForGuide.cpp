/*
 * Compares the distance between wisp and guide on every call and answers with either the plain
 * offset to the guide or zero. What happened is left in the flags, which Flock reads after it has
 * summed the pulls.
 */
#include "game/gameplay/WaitForGuide.h"

#include "engine/core/Object.h"
#include "game/gameplay/WispStearingBehaviour.h"

namespace lw {

WaitForGuide::WaitForGuide(Object& guide, WispStearingBehaviour& steering)
    : _guide(&guide), _steering(steering.WeakAs<WispStearingBehaviour>()) {}

Vec3 WaitForGuide::Execute() {
    Object* guide = _guide.Get();
    WispStearingBehaviour* steering = _steering.Get();
    // A guide that is gone is out of reach.
    if (!guide || !steering) {
        notifyFlagSet = false;
        return {};
    }
    const Vec3 guidePosition = guide->GetTransform().Position();
    const Vec3 wispPosition = steering->GetTransform().Position();
    const float distance = Vec3::Distance(wispPosition, guidePosition);
    if (distance >= steering->attractionRadius) {
        notifyFlagSet = false;
        return {};
    }
    if (distance > COLLECT_DISTANCE && steering->Velocity().Length() > MIN_PULL_SPEED) {
        // notifyFlagSet survives the read in NotifyFlag, so a long pull notifies once; leaving the
        // radius rearms it.
        if (!notifyFlagSet) notifyFlag = true;
        notifyFlagSet = true;
        return guidePosition - wispPosition;
    }
    clearFlag = true;
    return {};
}

bool WaitForGuide::NotifyFlag() {
    const bool flag = notifyFlag;
    notifyFlag = false;
    return flag;
}

} // namespace lw
