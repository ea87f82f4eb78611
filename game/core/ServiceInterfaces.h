#pragma once
// What the application core needs from the audio and game-service layers. The concrete services implement
// these and are bound in the injector under the interface type; a command finds nothing bound when the layer
// is absent (a stripped-down build or a test) and skips the call.

#include <functional>
#include <string>

namespace lw {

class IAudioService {
public:
    virtual ~IAudioService() = default;
    virtual void Setup() = 0;
    virtual bool musicActive() const = 0;
    virtual void SetMusicActive(bool active) = 0;
    virtual bool effectsActive() const = 0;
    virtual void SetEffectsActive(bool active) = 0;
};

class IAudioLibraryService {
public:
    virtual ~IAudioLibraryService() = default;
    virtual void Setup() = 0;
    virtual void LoadLibrary(const std::string& path) = 0;
    virtual void UnloadLibrary(const std::string& path) = 0;
};

class IBackgroundMusicService {
public:
    virtual ~IBackgroundMusicService() = default;
    virtual void Setup() = 0;
    virtual void Mute() = 0;
    virtual void UnMute() = 0;
};

class IManagedAudioSourceService {
public:
    virtual ~IManagedAudioSourceService() = default;
    virtual void Setup() = 0;
    virtual void Mute() = 0;
    virtual void UnMute() = 0;
};

class IAchievementsService {
public:
    virtual ~IAchievementsService() = default;
    virtual void Setup() = 0;
    virtual void LogIn(std::function<void(bool)> onFinished) = 0;
    virtual void LogOut() {}
    /// Whether the game service currently has the local player signed in.
    virtual bool userIsAuthenticated() const { return false; }
    virtual void UnlockAchievement(const std::string& id) = 0;
};

} // namespace lw
