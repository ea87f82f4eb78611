/*
 * Turns a scene event into a request to the music service. Awake, a collision or destruction,
 * chosen by triggerCondition, leads to Execute, which acts by triggerType. Awake fetches and sets
 * up the service and loads the clip of a Play trigger ahead of time. Execute and OnDestroy go
 * through LiveComponent, so nothing happens once the music object is gone.
 */
#include "game/audio/BackgroundMusicTrigger.h"

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/AudioShared.h"
#include "game/audio/BackgroundMusicService.h"
#include "game/audio/BackgroundMusicServiceComponent.h"


namespace lw {

LW_REGISTER_COMPONENT(BackgroundMusicTrigger);

void BackgroundMusicTrigger::Reflect(Reflector& r) {
    r.Field("triggerType", triggerType);
    r.Field("triggerCondition", triggerCondition);
    r.Field("clip", clip);
    r.Field("volume", volume);
    r.Field("loop", loop);
    r.Field("id", id);
    r.Field("transitionDuration", transitionDuration);
    r.Field("shouldStopOnDestroy", shouldStopOnDestroy);
    r.Field("triggerOnlyOnce", triggerOnlyOnce);
    r.Field("editorColor", editorColor);
}

void BackgroundMusicTrigger::Awake() {
    _backgroundMusicService = &AudioShared<BackgroundMusicService>();
    _backgroundMusicService->Setup();
    if (triggerType == TriggerType::Play) _clip = LoadClip();
    if (triggerCondition == TriggerCondition::Awake) Execute();
}

void BackgroundMusicTrigger::OnTriggerEnter2D(Collider2D& other) { ColliderEntered(other.GetObject()); }

void BackgroundMusicTrigger::ColliderEntered(Object& other) {
    if (triggerCondition != TriggerCondition::Collision) return;
    bool isSwarmWisp = false;
    for (auto& c : other.Components())
        if (!c->IsPendingDestroy() && std::strcmp(c->TypeName(), SWARM_WISP_TYPE) == 0) isSwarmWisp = true;
    if (!isSwarmWisp || _blocked || (triggerOnlyOnce && _hasTriggered)) return;
    // Several wisps entering together count as one trigger. With triggerOnlyOnce off, entries at
    // 0, 0.4 and 1.2 seconds fire at 0 and 1.2.
    _blocked = true;
    ExecuteDelayed(*this, TRIGGER_BLOCK_DURATION, [this] { _blocked = false; });
    Log::Info("[BackgroundMusicTrigger] On Collision trigger for id={0}", id);
    Execute();
    _hasTriggered = true;
}

void BackgroundMusicTrigger::OnDestroy() {
    if (triggerCondition == TriggerCondition::Destroy) {
        Execute();
        // A Destroy trigger skips the stop below, or it would end the track it has just started.
        return;
    }
    if (!shouldStopOnDestroy) return;
    if (auto* component = LiveComponent()) component->Stop(id, STOP_TRANSITION_DURATION);
}

BackgroundMusicServiceComponent* BackgroundMusicTrigger::LiveComponent() const {
    if (!_backgroundMusicService) return nullptr;
    // While the whole engine shuts down the service's object may be going as well.
    auto* component = _backgroundMusicService->ServiceComponent();
    // The weak pointer can still lead to an object already marked for destruction, so the marks on
    // the component and its object are checked too.
    if (!component || component->IsPendingDestroy() || component->GetObject().IsPendingDestroy()) return nullptr;
    return component;
}

std::shared_ptr<AudioClip> BackgroundMusicTrigger::LoadClip() const {
    // Songs stream from their files: only the header is read when the scene loads.
    return clip.empty() ? nullptr : AudioClip::LoadStreamed(clip);
}

void BackgroundMusicTrigger::Execute() {
    auto* component = LiveComponent();
    if (!component) return;
    switch (triggerType) {
    case TriggerType::Play:
        // Loads here if Awake did not, for example when triggerType was changed to Play
        // afterwards.
        if (!_clip) _clip = LoadClip();
        _backgroundMusicService->Play(id, _clip, volume, loop, transitionDuration);
        break;
    case TriggerType::Stop:
        component->Stop(id, transitionDuration);
        break;
    case TriggerType::ChangeVolume: _backgroundMusicService->ChangeVolume(id, volume, transitionDuration); break;
    case TriggerType::None: break;
    }
}

} // namespace lw
