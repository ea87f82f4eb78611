/*
 * Borrows a listener object as a child in Awake and gives it back through Release, which both
 * OnDisable and OnDestroy can reach. Release clears _listener, so a second call finds nothing to
 * do. When this object is itself the listener, _listener stays empty and nothing is released.
 */
#include "game/audio/AudioListenerContainer.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace lw {

LW_REGISTER_COMPONENT(AudioListenerContainer);

void AudioListenerContainer::Awake() {
    Object* listener = Engine::Get().FindWithTag(LISTENER_TAG);
    if (!listener)
        if (auto* any = Engine::Get().FindObjectOfType<AudioListener>()) listener = &any->GetObject();
    if (!listener) {
        GetObject().AddComponent<AudioListener>();
        return;
    }
    if (listener == &GetObject()) return;
    listener->GetTransform().SetParent(&GetTransform(), false);
    listener->GetTransform().SetLocalPosition({0, 0, 0});
    _listener = listener->Weak();
}

void AudioListenerContainer::OnDisable() {
    bool goingAway = IsPendingDestroy();
    // Destroying an ancestor takes this object down too, so the whole parent chain is checked; a
    // plain disable keeps the listener.
    for (Transform* t = &GetTransform(); t && !goingAway; t = t->Parent()) goingAway = t->GetObject().IsPendingDestroy();
    if (goingAway) Release();
}

void AudioListenerContainer::OnDestroy() { Release(); }

void AudioListenerContainer::Release() {
    Object* listener = _listener.Get();
    // A listener that has since been moved under another parent is left where it is.
    if (listener && listener->GetTransform().Parent() == &GetTransform()) {
        listener->GetTransform().SetParent(nullptr, false);
        listener->GetTransform().SetPosition({0, 0, 0});
    }
    _listener.Reset();
}

} // namespace lw
