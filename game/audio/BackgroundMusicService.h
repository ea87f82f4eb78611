#pragma once
// BackgroundMusicService: the game's music, any number of tracks by string id on a persistent object, so music
// carries on across scene changes. While muted, new tracks and volume changes are refused; stopping, pausing
// and resuming still act.

#include <memory>
#include <string>

#include "engine/core/Life.h"
#include "game/core/ServiceInterfaces.h"

namespace lw {

class AudioClip;
class BackgroundMusicServiceComponent;

class BackgroundMusicService : public IBackgroundMusicService {
public:
    enum class State { None = 0, Muted = 1, Active = 2 };
    static constexpr float MUTE_TRANSITION_DURATION = 4;

    /// Creates the "BackgroundMusicService" object unless it exists.
    void Setup() override;
    void Play(const std::string& id, const std::shared_ptr<AudioClip>& clip, float volume, bool loop,
              float transitionDuration);
    void Stop(const std::string& id, float transitionDuration);
    void StopAll(float transitionDuration);
    void ChangeVolume(const std::string& id, float newVolume, float transitionDuration);
    /// Fades every track out over 4 seconds and refuses new ones until UnMute().
    void Mute() override;
    /// Lets tracks play again; nothing restarts by itself.
    void UnMute() override;
    void Pause();
    void Resume();

    State GetState() const { return _state; }
    BackgroundMusicServiceComponent* ServiceComponent() const { return _serviceComponent.Get(); }

private:
    WeakPtr<BackgroundMusicServiceComponent> _serviceComponent;
    State _state = State::None;
};

} // namespace lw
