#pragma once
// ManagedAudioSourceService: the registry of managed scene sources; Mute() fades every one out over a second
// and keeps later ones silent from their registration on, until UnMute().

#include <vector>

#include "game/core/ServiceInterfaces.h"

namespace lw {

class ManagedAudioSource;

class ManagedAudioSourceService : public IManagedAudioSourceService {
public:
    enum class State { None = 0, Mute = 1, Active = 2 };

    /// Nothing to prepare; kept so every audio service is set up the same way.
    void Setup() override {}
    void Add(ManagedAudioSource& source);
    void Remove(ManagedAudioSource& source);
    void Mute() override;
    void UnMute() override;

    State GetState() const { return _state; }
    const std::vector<ManagedAudioSource*>& Sources() const { return _sources; }

private:
    std::vector<ManagedAudioSource*> _sources;
    State _state = State::None;
};

} // namespace lw
