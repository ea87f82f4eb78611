/*
 * Gates play requests behind the effects and music switches and passes them to the
 * AudioServiceComponent, which does the playing. The component is held weakly and looked up per
 * call, so once its object is gone calls do nothing or return 0. Stop calls, GetDuration and
 * library changes ignore the switches. Setup also publishes this service as _instance, through
 * which AudioLibraryService adds and removes items.
 */
#include "game/audio/AudioService.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "game/audio/AudioServiceComponent.h"
#include "game/audio/AudioShared.h"

namespace lw {

AudioService::~AudioService() {
    // A later Setup on another service may have taken over _instance; only the current holder
    // clears it.
    if (_instance == this) _instance = nullptr;
}

void AudioService::Setup() {
    if (!ServiceComponent()) {
        Object& o = Engine::Get().CreateObject("Audio Service", nullptr, &AudioPersistentScene());
        _audioServiceComponent = o.AddComponent<AudioServiceComponent>().WeakAs<AudioServiceComponent>();
        // The switches are turned on only along with a new component, so a repeated Setup leaves
        // the current settings alone.
        SetEffectsActive(true);
        SetMusicActive(true);
    }
    _instance = this;
}

void AudioService::SetEffectsActive(bool active) {
    _effectsActive = active;
    // One-shots in flight are not touched here; CancelAllEffects cuts those.
    StopAllLoops();
}

void AudioService::SetMusicActive(bool active) {
    _musicActive = active;
    StopMusic();
}

void AudioService::PlayEffect(AudioId id) {
    PlayEffectTimed(id);
}

float AudioService::PlayEffectTimed(AudioId id) {
    if (!_effectsActive) return 0;
    auto* c = ServiceComponent();
    return c ? c->Play(id) : 0.0f;
}

float AudioService::PlayClip(const std::string& resourcePath, float volume) {
    if (!_effectsActive || resourcePath.empty()) return 0;
    auto* c = ServiceComponent();
    if (!c) return 0;
    auto clip = AudioClip::Load(resourcePath);
    if (!clip) return 0;
    c->PlayClip(clip, volume);
    // The component's PlayClip returns nothing, so the length is taken from the clip itself.
    return clip->Length();
}

void AudioService::PreloadEffect(AudioId id) {
    // With effects off nothing would play them; they are read when first played after effects come on.
    if (!_effectsActive) return;
    if (auto* c = ServiceComponent()) c->Preload(id);
}

void AudioService::PreloadClip(const std::string& resourcePath) {
    if (!_effectsActive || resourcePath.empty()) return;
    if (auto clip = AudioClip::Load(resourcePath)) clip->Buffer();
}

void AudioService::PlayLoop(AudioId id) {
    if (!_effectsActive) return;
    if (auto* c = ServiceComponent()) c->PlayLoop(id);
}

void AudioService::StopLoop(AudioId id) {
    if (auto* c = ServiceComponent()) c->StopLoop(id);
}

void AudioService::StopAllLoops() {
    if (auto* c = ServiceComponent()) c->StopAllLoops();
}

void AudioService::StopMusic() {
    if (auto* c = ServiceComponent()) c->StopBackground();
}

void AudioService::PlayClip(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!_effectsActive) return;
    if (auto* c = ServiceComponent()) c->PlayClip(clip, volume);
}

void AudioService::PlayMusic(AudioId id) {
    if (!_musicActive) return;
    if (auto* c = ServiceComponent()) c->SetBackground(id);
}

void AudioService::CancelAllEffects() {
    if (auto* c = ServiceComponent()) c->Stop();
}

// Makes its own random pick, so for an id with several clips the result may differ from what a
// later play starts; PlayEffectTimed returns the length of the clip it started.
float AudioService::GetDuration(AudioId id) {
    auto* c = ServiceComponent();
    return c ? c->GetDuration(id) : 0.0f;
}

void AudioService::AddItems(const AudioLibrary& library) {
    if (auto* c = ServiceComponent()) c->AddItems(library);
}

void AudioService::RemoveItems(const AudioLibrary& library) {
    if (auto* c = ServiceComponent()) c->RemoveItems(library);
}

} // namespace lw
