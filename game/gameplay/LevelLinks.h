#pragma once
// The level scene's calls into the parts that sit beside gameplay: the respawn flowers, the camera controller,
// the backward camera offset of the reversing zones, and the sound effects and music services. Each call finds
// its partner at run time and does nothing when the partner is absent (a scene without a camera controller, a
// context without the audio services, or a build without that module).

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace lw {

class Injector;
class Object;

class LevelLinks final {
public:
    LevelLinks() = delete;

    /// The object of the scene's first respawn spot whose id is id, or null.
    static Object* FindRespawnSpot(const std::string& id);
    /// Runs the spot's respawn sequence.
    static void PlayRespawnAnimation(Object& respawnSpot);

    /// The camera offset while flying forwards, and while flying backwards.
    static Vec2 DefaultCameraOffset();
    static Vec2 BackwardCameraOffset();
    /// Places the camera at once at the guide + offset, through the controller on cameraController.
    static void SetCameraToInitialPosition(Object* cameraController, Vec2 offset);

    /// Plays a sound effect (an AudioId value) through the bound audio service.
    static void PlayEffect(Injector& injector, int audioId);
    static void CancelAllEffects(Injector& injector);
    static void ResumeMusic(Injector& injector);
};

} // namespace lw
