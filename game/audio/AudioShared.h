#pragma once
// Where the audio code finds its process-wide services and the scene that keeps their objects.
// Services come from the application's Singleton registry, so scene components reach the same instances the
// injector hands out. Until the application core is part of the build, a registry of the same shape stands in.

#include <memory>
#include <typeindex>
#include <unordered_map>

#if __has_include("game/core/Singleton.h")
#include "game/core/Singleton.h"
#define LW_AUDIO_HAS_SINGLETON 1
#endif

namespace lw {

class Scene;

#ifdef LW_AUDIO_HAS_SINGLETON
template <class T> T& AudioShared() { return Singleton::Get<T>(); }
inline void ClearAudioShared() { Singleton::Clear(); }
#else
namespace detail {
inline std::unordered_map<std::type_index, std::shared_ptr<void>>& AudioSharedInstances() {
    static std::unordered_map<std::type_index, std::shared_ptr<void>> instances;
    return instances;
}
} // namespace detail
template <class T> T& AudioShared() {
    auto& map = detail::AudioSharedInstances();
    auto it = map.find(std::type_index(typeid(T)));
    if (it == map.end()) it = map.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
    return *std::static_pointer_cast<T>(it->second);
}
inline void ClearAudioShared() { detail::AudioSharedInstances().clear(); }
#endif

/// The scene that holds the audio services' objects: the first loaded scene (the boot scene, which lives for
/// the whole run), or a new one when nothing is loaded yet.
Scene& AudioPersistentScene();

} // namespace lw
