/*
 * Polls the back key in Update and raises onBackButtonPressed, with currentLockDelay holding
 * polling back after an accepted press. The key source is one static function shared by all
 * components.
 */
#include "game/state/BackButtonServiceComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace lw {

LW_REGISTER_COMPONENT(BackButtonServiceComponent);

namespace {
BackButtonServiceComponent::KeySource& Source() {
    static BackButtonServiceComponent::KeySource source;
    return source;
}
} // namespace

// An empty source brings back the engine's input.
void BackButtonServiceComponent::SetKeySource(KeySource source) {
    Source() = std::move(source);
}

bool BackButtonServiceComponent::BackKeyDown() {
    if (Source()) return Source()();
    // Escape, the platform's back key or a gamepad's B, live or replayed.
    return Engine::Exists() && Input::BackPressed();
}

void BackButtonServiceComponent::Update() {
    const float d = Time::UnscaledDeltaTime();
    // The delay starts at 1, above the 0.5 lock, so the first press counts at once. After a press,
    // frames of 0.2 s give 0.2, 0.4, 0.6, and the third reads the key again.
    if (currentLockDelay + d < lockDuration) {
        currentLockDelay += d;
        return;
    }
    if (BackKeyDown()) {
        Log::Info("[BackButtonServiceComponent] Back button pressed");
        onBackButtonPressed.Raise();
        currentLockDelay = 0;
    }
}

} // namespace lw
