#pragma once
// IdlePlusTouchAnimation: a character that idles, fidgets now and then with its extra clips (each once before
// any repeats), and answers touches with one reaction from each trigger group in an order that changes every
// cycle. Touches during a reaction are ignored. A press on the object's collider counts as a touch.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerHandler.h"
#include "game/behaviours/AnimationUtils.h"

namespace lw {

class SkeletonAnimation;

class IdlePlusTouchAnimation final : public Component, public IPointerHandler {
    LW_COMPONENT(IdlePlusTouchAnimation)
public:
    /// A group of reactions of which one is chosen per cycle.
    struct Animations {
        std::vector<AnimationSoundPair> animations;
        void Reflect(Reflector& r);
    };

    AnimationSoundPair idleAnimation;
    std::vector<AnimationSoundPair> extraAnimations;
    std::vector<Animations> triggerAnimation;
    Ref<SkeletonAnimation> skeletonAnimation;
    float timeMin = 6;
    float timeMax = 12;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnPointerDown(const PointerEventData&) override { OnCharacterTouched(); }

    void OnCharacterTouched();

    bool AcceptingInput() const { return _acceptingInput; }
    bool Idling() const { return _shouldIdle; }
    const std::vector<AnimationSoundPair>& PendingReactions() const { return _triggerAnimationIds; }

private:
    void Setup();
    void StartIdling(float timer);
    Routine React(AnimationSoundPair pair);

    std::vector<AnimationSoundPair> _shuffledExtraAnimations;
    std::vector<AnimationSoundPair> _triggerAnimationIds;
    bool _acceptingInput = false;
    bool _shouldIdle = false;
    float _idleTimer = 0;
};

} // namespace lw
