#pragma once
// The filter the trigger relays and trigger-driven animations share: which entering colliders count.

#include "engine/physics/Collider2D.h"

namespace lw {

struct TriggerFilter {
    /// Only the guide counts: the collider's object must carry the guide component.
    bool triggerOnlyGuide = true;
    /// Colliders tagged "Guide" or "Wisp" never count.
    bool ignoreGuideAndWisps = false;
    /// Counts once per scene load.
    bool triggerOnlyOnce = false;

    /// True when other counts; hasTriggered is then set. A once-only filter that has fired refuses everything.
    bool Passes(const Collider2D& other, bool& hasTriggered) const;
};

} // namespace lw
