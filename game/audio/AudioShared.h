#pragma once
// Where the audio code finds its process-wide services and the scene that keeps their objects. Services come
// from the Singleton registry, so scene components reach the same instances the injector hands out.

#include "game/core/Singleton.h"

namespace lw {

class Scene;

template <class T> T& AudioShared() { return Singleton::Get<T>(); }
/// Forgets every registry instance (tests start each case from a fresh process's view).
inline void ClearAudioShared() { Singleton::Clear(); }

/// The scene that holds the audio services' objects: the first loaded scene (the boot scene, which lives for
/// the whole run), or a new one when nothing is loaded yet.
Scene& AudioPersistentScene();

} // namespace lw
