#pragma once
// AudioListenerContainer: takes the scene's ear (the object tagged "AudioListener", else the object of any
// listener) under this object, so hearing follows it; with no listener anywhere it becomes the ear itself.
// When it goes, it leaves the listener object behind at the scene root. That happens as soon as the
// container is switched off on its way out, before its children are destroyed with it: a listener borrowed
// from a scene that stays loaded must not go down with the level that borrowed it.

#include "engine/core/Component.h"

namespace lw {

class AudioListenerContainer final : public Component {
    LW_COMPONENT(AudioListenerContainer)
public:
    static constexpr const char* LISTENER_TAG = "AudioListener";

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    Object* ListenerObject() const { return _listener.Get(); }

private:
    /// Leaves the listener object at the scene root, if it is still ours.
    void Release();

    WeakPtr<Object> _listener;
};

} // namespace lw
