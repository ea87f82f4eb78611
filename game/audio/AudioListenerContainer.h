#pragma once
// AudioListenerContainer: takes the scene's ear (the object tagged "AudioListener", else the object of any
// listener) under this object, so hearing follows it; with no listener anywhere it becomes the ear itself.
// When it goes, it leaves the listener object behind at the scene root.

#include "engine/core/Component.h"

namespace lw {

class AudioListenerContainer final : public Component {
    LW_COMPONENT(AudioListenerContainer)
public:
    static constexpr const char* LISTENER_TAG = "AudioListener";

    void Awake() override;
    void OnDestroy() override;

    Object* ListenerObject() const { return _listener.Get(); }

private:
    WeakPtr<Object> _listener;
};

} // namespace lw
