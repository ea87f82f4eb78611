/*
 * Keeps plain pointers to the registered sources without owning them and passes mute changes on to
 * each. A source must be removed before it is destroyed, or the list would keep a dangling
 * pointer.
 */
#include "game/audio/ManagedAudioSourceService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/audio/ManagedAudioSource.h"

namespace lw {

void ManagedAudioSourceService::Add(ManagedAudioSource& source) {
    // One entry per source, so a single Remove clears it.
    if (std::find(_sources.begin(), _sources.end(), &source) != _sources.end()) {
        Log::Warning("[ManagedAudioSourceService::Add] Sources already contains {0}", source.GetObject().Name());
        return;
    }
    _sources.push_back(&source);
    // Reaches sources that register during a mute, such as those created after Mute ran.
    if (_state == State::Mute) source.Mute();
}

void ManagedAudioSourceService::Remove(ManagedAudioSource& source) {
    auto it = std::find(_sources.begin(), _sources.end(), &source);
    if (it == _sources.end()) {
        Log::Warning("[ManagedAudioSourceService::Remove] Sources does not contain {0}", source.GetObject().Name());
        return;
    }
    _sources.erase(it);
}

void ManagedAudioSourceService::Mute() {
    _state = State::Mute;
    for (ManagedAudioSource* source : std::vector<ManagedAudioSource*>(_sources)) source->Mute();
}

void ManagedAudioSourceService::UnMute() {
    _state = State::Active;
    for (ManagedAudioSource* source : _sources) source->UnMute();
}

} // namespace lw
