#pragma once
// Small components that scenes combine without code: sounds on a trigger and as a loop, followers, toggles,
// a position set on creation, timed removal and the width scaler. Each is a few lines; they share this file.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/audio/AudioId.h"

namespace lw {

/// Plays effectId when told (from a scene event); optionally deaf until a clip of the id would have ended.
class PlayEffectOnTrigger final : public Component {
    LW_COMPONENT(PlayEffectOnTrigger)
public:
    AudioId effectId = AudioId::None;
    bool blockInputWhilePlaying = false;
    void Reflect(Reflector& r) override;
    void OnTrigger();
    bool AcceptingInput() const { return _acceptingInput; }

private:
    bool _acceptingInput = true;
};

/// Runs loopId on the audio service while enabled.
class PlayLoop final : public Component {
    LW_COMPONENT(PlayLoop)
public:
    AudioId loopId = AudioId::None;
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
};

/// Keeps the offset to its target it had on its first frame; without a target it follows the main camera.
class FollowTarget final : public Component {
    LW_COMPONENT(FollowTarget)
public:
    /// The followed object (its transform).
    Ref<Object> target;
    bool enable = false;
    Vec3 playerOffset{};
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
};

/// Copies the target's position on the chosen axes (plus offset); the other axes keep their own value.
class ObjectFollower final : public Component {
    LW_COMPONENT(ObjectFollower)
public:
    bool x = false, y = false, z = false;
    Ref<Object> target;
    Vec3 offset{};
    void Reflect(Reflector& r) override;
    void Update() override;
    /// What the editor's reset does: no axes, no offset.
    void Reset();
};

/// ObjectFollower for Euler angles in degrees.
class RotationFollower final : public Component {
    LW_COMPONENT(RotationFollower)
public:
    bool x = false, y = false, z = false;
    Ref<Object> target;
    Vec3 offset{};
    void Reflect(Reflector& r) override;
    void Update() override;
    void Reset();
};

class ToggleActive final : public Component {
    LW_COMPONENT(ToggleActive)
public:
    Ref<Object> target;
    void Reflect(Reflector& r) override;
    /// Flips the target's active state.
    void Toggle();
};

/// Plays or stops the object's particle system, alternating; the first frame makes the first switch.
class ToggleParticleSystem final : public Component {
    LW_COMPONENT(ToggleParticleSystem)
public:
    bool active = false;
    void Reflect(Reflector& r) override;
    void Start() override;
    void Toggle();
};

class SetPositionOnAwake final : public Component {
    LW_COMPONENT(SetPositionOnAwake)
public:
    Vec3 position{};
    bool local = true;
    void Reflect(Reflector& r) override;
    void Awake() override;
};

/// Removes its object at the first physics step after secondsUntilRemove of game time (at once without a
/// positive time).
class TimedAutoDestroy final : public Component {
    LW_COMPONENT(TimedAutoDestroy)
public:
    float secondsUntilRemove = -1;
    void Reflect(Reflector& r) override;
    void Start() override;
    void FixedUpdate() override;

private:
    double _killTimeStamp = -1;
};

/// How much wider or narrower the screen is than 16:9, for cameras that keep the level's width in view.
class AspectRatioWidthScaler final : public Component {
    LW_COMPONENT(AspectRatioWidthScaler)
public:
    static constexpr float DEFAULT_ASPECT_RATIO = 16.0f / 9.0f;
    float cameraSizeScaleFactor = 1;
    void Reflect(Reflector& r) override;
    void UpdateCameraSizeScaleFactor();
    /// The same for a given screen size.
    void UpdateCameraSizeScaleFactor(int width, int height);
};

} // namespace lw
