#pragma once
// TriggerEventRelay: turns colliders entering and leaving its trigger into scene events (wake a robot, start a
// butterfly), through the shared trigger filter. The exit side keeps its own once-only flag.

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace lw {

class TriggerEventRelay final : public Component {
    LW_COMPONENT(TriggerEventRelay)
public:
    SceneEvent onTriggerEnter;
    SceneEvent onTriggerExit;
    bool triggerOnlyGuide = true;
    bool ignoreGuideAndWisps = false;
    bool triggerOnlyOnce = false;

    void Reflect(Reflector& r) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    bool HasTriggeredEnter() const { return _hasTriggeredEnter; }

private:
    bool _hasTriggeredEnter = false;
    bool _hasTriggeredExit = false;
};

} // namespace lw
