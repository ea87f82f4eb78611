/*
 * Tests a collider against the filter's settings; the caller owns the flag, so separate triggers
 * can share the same settings.
 */
#include "game/behaviours/TriggerFilter.h"

#include "engine/core/Object.h"
#include "game/gameplay/GuideView.h"
#include "game/gameplay/LevelConstants.h"

namespace lw {

bool TriggerFilter::Passes(const Collider2D& other, bool& hasTriggered) const {
    if (triggerOnlyOnce && hasTriggered) return false;
    const Object& o = other.GetObject();
    if (ignoreGuideAndWisps && (o.CompareTag(LevelConstants::TagGuide) || o.CompareTag(LevelConstants::TagWisp)))
        return false;
    if (triggerOnlyGuide && !o.GetComponent<GuideView>()) return false;
    // Reached only after every test, so a refused collider does not use up the single firing.
    hasTriggered = true;
    return true;
}

} // namespace lw
