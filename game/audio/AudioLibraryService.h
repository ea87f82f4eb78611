#pragma once
// AudioLibraryService: loads further audio libraries by resource path (the voices of the current language) and
// merges their items into the audio service's main library; unloading takes exactly those items out again.

#include <map>
#include <string>

#include "engine/core/Life.h"
#include "game/core/ServiceInterfaces.h"

namespace lw {

class AudioLibrary;
class AudioLibraryServiceComponent;

class AudioLibraryService : public IAudioLibraryService {
public:

    /// Creates the "Audio Library Service" object unless it exists.
    void Setup() override;
    /// Loads the library at path once; a path that does not exist logs an error and changes nothing.
    void LoadLibrary(const std::string& path) override;
    /// Takes a loaded library's items out of the main library and destroys it.
    void UnloadLibrary(const std::string& path) override;
    bool IsLoaded(const std::string& path) const { return _pathLibraryMap.count(path) > 0; }
    AudioLibraryServiceComponent* ServiceComponent() const { return _component.Get(); }

private:
    WeakPtr<AudioLibraryServiceComponent> _component;
    std::map<std::string, WeakPtr<AudioLibrary>> _pathLibraryMap;
};

} // namespace lw
