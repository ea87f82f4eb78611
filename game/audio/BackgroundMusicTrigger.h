#pragma once
// BackgroundMusicTrigger: starts, stops or re-balances a music track when its scene object is created, when it
// is destroyed, or when a wisp of the swarm flies through its trigger (never the guide itself). Collision
// triggers block for a second after firing. A trigger that does not fire on destruction stops its track
// with a 5-second fade when it goes (its scene unloads).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace lw {

class AudioClip;
class BackgroundMusicService;
class BackgroundMusicServiceComponent;

class BackgroundMusicTrigger final : public Component {
    LW_COMPONENT(BackgroundMusicTrigger)
public:
    enum class TriggerType { None = 0, Play = 1, Stop = 2, ChangeVolume = 3 };
    enum class TriggerCondition { Collision = 0, Awake = 1, Destroy = 2 };

    static constexpr float TRIGGER_BLOCK_DURATION = 1;
    static constexpr float STOP_TRANSITION_DURATION = 5;
    /// The component type that marks a wisp of the swarm.
    static constexpr const char* SWARM_WISP_TYPE = "SwarmWisp";

    TriggerType triggerType = TriggerType::None;
    TriggerCondition triggerCondition = TriggerCondition::Collision;
    /// Resource path of the track's clip.
    std::string clip;
    float volume = 0.7f;
    bool loop = false;
    std::string id;
    float transitionDuration = 0;
    bool shouldStopOnDestroy = true;
    bool triggerOnlyOnce = true;
    /// Only for showing the trigger in an editor.
    Color editorColor{1, 1, 1, 1};

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    /// What a collider entering the trigger does, given the collider's object.
    void ColliderEntered(Object& other);
    void Execute();

    bool Blocked() const { return _blocked; }
    bool HasTriggered() const { return _hasTriggered; }

private:
    std::shared_ptr<AudioClip> LoadClip() const;
    BackgroundMusicServiceComponent* LiveComponent() const;

    BackgroundMusicService* _backgroundMusicService = nullptr;
    /// A playing trigger's clip, decoded when the scene loads rather than when a wisp flies through.
    std::shared_ptr<AudioClip> _clip;
    bool _blocked = false;
    bool _hasTriggered = false;
};

} // namespace lw

LW_ENUM_NAMES(lw::BackgroundMusicTrigger::TriggerType, {"None", 0}, {"Play", 1}, {"Stop", 2}, {"ChangeVolume", 3});
LW_ENUM_NAMES(lw::BackgroundMusicTrigger::TriggerCondition, {"Collision", 0}, {"Awake", 1}, {"Destroy", 2});
