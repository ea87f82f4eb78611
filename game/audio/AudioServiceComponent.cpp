/*
 * Turns an id into a clip and plays it on the effects source, a pooled loop source or the
 * background source. Awake builds the library and the sources, and the play methods also call
 * EnsureParts themselves, so they do not depend on Awake having run. GetAudioItem supplies the
 * item whose clip and volume are used. Loops are tracked by id in _idLoopMap, while background
 * fades use the background source as their tween target, so killing its tweens cancels the fade in
 * flight.
 */
#include "game/audio/AudioServiceComponent.h"

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioFade.h"
#include "game/audio/AudioShared.h"
#include "game/audio/BackgroundMusicService.h"
#include "game/audio/BackgroundMusicServiceComponent.h"
#include "game/behaviours/TemplateInstancePool.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioServiceComponent);

namespace {

AudioSource& AddSource(Object& o, bool loop, bool bypassAll) {
    auto& source = o.AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(loop);
    if (bypassAll) {
        source.SetBypassEffects(true);
        source.SetBypassListenerEffects(true);
        source.SetBypassReverbZones(true);
    }
    return source;
}

} // namespace

void AudioServiceComponent::Awake() {
    Library();
    EnsureParts();
}

void AudioServiceComponent::EnsureParts() {
    // _audioSource stands for all the parts: once it is set, the rest is taken as built.
    if (_audioSource) return;
    _audioSource = &AddSource(GetObject(), false, false);
    _backgroundSource = &AddSource(GetObject(), true, true);

    Object& loopTemplate = Engine::Get().CreateObject("Audio Loop", &GetTransform());
    // The template stays inactive and serves only as a pattern; PlayLoop activates the instance it
    // gets from the pool.
    loopTemplate.SetActive(false);
    loopTemplate.GetTransform().SetLocalPosition({0, 0, 0});
    AddSource(loopTemplate, true, true);
    _loopPool = &GetObject().AddComponent<TemplateInstancePool>();
    _loopPool->shouldUpdateName = false;
    _loopPool->templateObject = &loopTemplate;
}

AudioLibrary& AudioServiceComponent::Library() {
    if (_audioLibraryInternal) return *_audioLibraryInternal;
    Object* instance = Engine::Get().Instantiate(AUDIO_LIBRARY_PATH, &GetTransform());
    if (instance) _audioLibraryInternal = instance->GetComponent<AudioLibrary>();
    // Also covers a resource that exists but carries no AudioLibrary: one is added to that
    // instance.
    if (!_audioLibraryInternal) {
        // Without the resource the service still runs, with an empty library: every id is silent.
        if (!instance) instance = &Engine::Get().CreateObject("AudioLibrary", &GetTransform());
        _audioLibraryInternal = &instance->AddComponent<AudioLibrary>();
    }
    return *_audioLibraryInternal;
}

std::shared_ptr<AudioLibrary::Item> AudioServiceComponent::GetAudioItem(AudioId id) {
    // One of the items with this id at random, picked by counting (no list of them is built for every play).
    int matches = 0;
    for (auto& item : Library().items)
        if (item && item->id == id) ++matches;
    if (matches > 0) {
        int pick = Random::Range(0, matches);
        // pick is lowered only on matching items, as the id test comes first. With three matches
        // and pick 1, the first match sees 1 and lowers it to 0, and the second sees 0 and is
        // returned.
        for (auto& item : Library().items)
            if (item && item->id == id && pick-- == 0) return item;
    }
    Log::Warning("[AudioServiceComponent] Could not find audio clip for id={0}", AudioIdName(id));
    return std::make_shared<AudioLibrary::Item>();
}

void AudioServiceComponent::Preload(AudioId id) {
    for (auto& item : Library().items)
        if (item && item->id == id)
            if (const auto& clip = item->Clip()) clip->Buffer();
}

float AudioServiceComponent::Play(AudioId id) {
    // The name as the enum's own text: no string is made for a line on every play.
    const char* name = EnumName(id);
    if (name)
        Log::Info("[AudioServiceComponent] Requested to play {0}", name);
    else
        Log::Info("[AudioServiceComponent] Requested to play {0}", static_cast<int32_t>(id));
    // item must outlive clip, which is a reference into it; the shared pointer keeps both valid
    // for the rest of the call.
    auto item = GetAudioItem(id);
    const auto& clip = item->Clip();
    if (!clip) return 0;
    if (name)
        Log::Info("[AudioServiceComponent] Found clip for id={0} duration={1}", name, clip->Length());
    else
        Log::Info("[AudioServiceComponent] Found clip for id={0} duration={1}", static_cast<int32_t>(id), clip->Length());
    EnsureParts();
    _audioSource->PlayOneShot(clip, item->volume);
    // Narration stands above the music: the music steps back while a voice speaks.
    if (IsVoiceOver(id) && Singleton::Has<BackgroundMusicService>())
        if (auto* music = AudioShared<BackgroundMusicService>().ServiceComponent()) music->Duck(clip->Length());
    return clip->Length();
}

void AudioServiceComponent::PlayLoop(AudioId id) {
    // An entry whose source has been destroyed yields null here, so the loop starts anew and the
    // entry is overwritten below.
    if (LoopSource(id)) return;
    auto item = GetAudioItem(id);
    const auto& clip = item->Clip();
    if (!clip) return;
    Log::Info("[AudioServiceComponent] Starting loop id={0}", AudioIdName(id));
    EnsureParts();
    Object* loop = _loopPool->Get();
    if (!loop) return;
    loop->SetActive(true);
    auto* source = loop->GetComponent<AudioSource>();
    source->SetClip(clip);
    source->SetVolume(item->volume);
    source->Play();
    _idLoopMap[id] = source->WeakAs<AudioSource>();
}

AudioSource* AudioServiceComponent::LoopSource(AudioId id) const {
    auto it = _idLoopMap.find(id);
    return it == _idLoopMap.end() ? nullptr : it->second.Get();
}

void AudioServiceComponent::StopLoop(AudioId id) {
    auto it = _idLoopMap.find(id);
    if (it == _idLoopMap.end()) return;
    Log::Info("[AudioServiceComponent] Stopping loop id={0}", AudioIdName(id));
    AudioSource* source = it->second.Get();
    _idLoopMap.erase(it);
    if (!source) return;
    source->Stop();
    if (_loopPool) _loopPool->Return(source->GetObject());
}

void AudioServiceComponent::StopAllLoops() {
    // StopLoop erases from _idLoopMap, which would invalidate an iterator still walking the map,
    // so the ids are copied first.
    std::vector<AudioId> ids;
    for (auto& [id, source] : _idLoopMap) ids.push_back(id);
    for (AudioId id : ids) StopLoop(id);
}

// Only the effects source is stopped; loops and the background track have sources of their own.
void AudioServiceComponent::Stop() {
    if (!_audioSource) return;
    const auto& clip = _audioSource->Clip();
    Log::Info("[AudioServiceComponent] Stopping audio source currentClipName={0}",
              clip ? clip->Name() : std::string("-"));
    _audioSource->Stop();
}

void AudioServiceComponent::PlayClip(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip) return;
    Log::Info("[AudioServiceComponent] Playing clip {0} duration={1}", clip->Name(), clip->Length());
    EnsureParts();
    _audioSource->PlayOneShot(clip, volume);
}

void AudioServiceComponent::SetBackground(AudioId id) {
    EnsureParts();
    auto item = GetAudioItem(id);
    std::shared_ptr<AudioClip> clip = item->Clip();
    AudioSource& bg = *_backgroundSource;
    if (!clip) {
        if (bg.IsPlaying()) StopBackground();
        return;
    }
    AudioSource* source = &bg;
    if (!bg.IsPlaying()) {
        Tweens::Kill(source);
        bg.SetClip(clip);
        bg.SetVolume(item->volume);
        bg.Play();
        return;
    }
    float volume = item->volume;
    auto set = [source](float v) { source->SetVolume(v); };
    if (bg.Clip() == clip) {
        // Asked back for the clip that is fading out towards another one: it stays, at its volume again.
        if (_backgroundSwitch.IsActive()) {
            // Killing the fade-out also drops its completion, so the clip change never happens;
            // the volume climbs from where it had got to, say 0.3, back to the item's.
            Tweens::Kill(source);
            FadeValue(source, source->Life(), bg.Volume(), volume, FADE_DURATION, set);
        }
        return;
    }
    Tweens::Kill(source);
    // Starts from the current volume, so a request during a fade causes no jump. The completion
    // keeps its own copies of clip and volume, since item goes out of scope on return.
    _backgroundSwitch = FadeValue(source, source->Life(), bg.Volume(), 0, FADE_DURATION, set, [source, clip, volume, set] {
        source->SetClip(clip);
        source->Play();
        FadeValue(source, source->Life(), 0, volume, FADE_DURATION, set);
    });
}

void AudioServiceComponent::StopBackground() {
    if (!_backgroundSource) return;
    // Killed first, or a pending cross-fade would still change the clip and start it playing after
    // the stop.
    Tweens::Kill(_backgroundSource);
    _backgroundSource->Stop();
}

float AudioServiceComponent::GetDuration(AudioId id) {
    auto item = GetAudioItem(id);
    const auto& clip = item->Clip();
    return clip ? clip->Length() : 0.0f;
}

void AudioServiceComponent::AddItems(const AudioLibrary& library) { Library().AddItems(library); }

void AudioServiceComponent::RemoveItems(const AudioLibrary& library) { Library().RemoveItems(library); }

} // namespace lw
