#pragma once
// ManagedAudioSource: sits beside a scene's audio source (a machine's hum, a smasher's thud) and registers
// with ManagedAudioSourceService, so switching sound off silences it. A muted source ignores Play until
// it is unmuted; unmuting does not restart it.

#include "engine/core/Component.h"

namespace lw {

class AudioSource;
class ManagedAudioSourceService;

class ManagedAudioSource final : public Component {
    LW_COMPONENT(ManagedAudioSource)
public:
    enum class State { None = 0, Mute = 1, Active = 2 };

    /// Starts playback at a random point of the clip, so copies of one sound do not play in step.
    bool randomizeStart = false;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Plays unless muted, fading in over transitionDuration seconds when it is above 0.
    void Play(float transitionDuration = 0);
    /// Stops at once (0 or less) or after fading out over transitionDuration seconds.
    void Stop(float transitionDuration = 0);
    void Mute();
    void UnMute();
    void RandomizeStart();

    State GetState() const { return _state; }
    void SetState(State state) { _state = state; }
    AudioSource* Source() const { return _source; }

private:
    AudioSource* _source = nullptr;
    ManagedAudioSourceService* _service = nullptr;
    State _state = State::None;
};

} // namespace lw
