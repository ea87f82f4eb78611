#pragma once
// TriggerAnimation: when a collider that passes the trigger filter enters, plays its clips once each, in
// order. HideLookRunAnimation: a creature that comes out of hiding, looks, and runs off along its path.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace lw {

class SkeletonAnimation;
class TweenPath;

class TriggerAnimation final : public Component {
    LW_COMPONENT(TriggerAnimation)
public:
    std::vector<std::string> animationIds;
    Ref<SkeletonAnimation> skeletonAnimation;
    bool triggerOnlyGuide = true;
    bool ignoreGuideAndWisps = false;
    bool triggerOnlyOnce = false;

    void Reflect(Reflector& r) override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    bool _hasTriggeredEnter = false;
    bool _hasTriggeredExit = false;
};

class HideLookRunAnimation final : public Component {
    LW_COMPONENT(HideLookRunAnimation)
public:
    Ref<SkeletonAnimation> skeletonAnimation;
    /// The run, set up in the scene; started when the "run" clip starts.
    Ref<TweenPath> path;
    bool triggerOnlyGuide = true;
    bool ignoreGuideAndWisps = false;
    bool triggerOnlyOnce = false;

    void Reflect(Reflector& r) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnDestroy() override;

private:
    bool _hasTriggeredEnter = false;
    bool _hasTriggeredExit = false;
    std::weak_ptr<class TrackEntry> _runEntry;
    EventHandle _runStart{};
};

class CycleThroughSkeletonAnimationsController final : public Component {
    LW_COMPONENT(CycleThroughSkeletonAnimationsController)
public:
    std::vector<std::string> animationIds;
    Ref<SkeletonAnimation> skeletonAnimation;

    void Reflect(Reflector& r) override;
    /// The next clip (wrapping), looping.
    void NextState();
    int CurrentIndex() const { return _currentIndex; }

private:
    int _currentIndex = 0;
};

} // namespace lw
