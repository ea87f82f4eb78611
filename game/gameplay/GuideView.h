#pragma once
// The guide: the glowing creature the player flies. A dynamic body that hangs still until the level starts,
// then flies by its current movement kind every physics step (held pointer = push, released = gravity). Its
// light shows the light reserve: strength and size follow the reserve, swell on a recharge and flicker when
// the reserve is low or a hazard asks for it.
//
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/gameplay/IGuideMovement.h"
#include "game/gameplay/RandomSineFlickering.h"
#include "game/world/LightController.h"

namespace lw {

class GuideView final : public Component {
    LW_COMPONENT(GuideView)
public:
    /// Light scale at full strength, and the scale a recharge swells it to.
    static constexpr float LIGHT_RADIUS_MAX = 4.5f;
    /// Light scale at zero strength.
    static constexpr float LIGHT_RADIUS_MIN = 1.5f;
    static constexpr float RECHARGE_ANIMATION_DURATION = 0.75f;

    GuideView();

    /// The guide's light (its material has "_LightStrength" in 0..1).
    Ref<MeshRenderer> LightRenderer;
    Ref<lw::LightController> LightController;
    /// A few particles while flying.
    Ref<ParticleSystem> FlyParticles;
    /// Played when a wisp is collected.
    Ref<ParticleSystem> CollectParticles;
    Ref<TrailRenderer> Trail;
    /// The level has started: the movement kind is applied only then.
    bool Started = false;
    /// Suspends the movement kind (gravity still acts).
    bool Pause = false;
    /// The current movement kind; zones and the level end swap it. Takes effect at the next physics step.
    std::shared_ptr<IGuideMovement> GuideMovementStrategy;
    /// The light flickers while set; the swarm writes it every physics step.
    bool shouldFlicker = false;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    /// Finds the scene's light controller when the scene did not name one.
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    /// Places the guide for a new attempt: 3 units above position, gliding down onto it over 3 seconds.
    void InitAtPosition(Vec3 position);
    /// Starts flying (stops a glide still under way where it is).
    void StartGuide();
    /// A flicker of at least duration seconds.
    void Flicker(float duration);
    void LightIsOff() { Pause = true; }
    void OnPauseGame() { Pause = true; }
    void OnResumeGame() { Pause = false; }
    void OnWispCollect();
    /// Shows value (clamped to 0..1) as the light's strength and scale.
    void SetLightStrength(float value);
    /// The reserve was just recharged to value: the light swells, then follows the reserve again.
    void HandleLightRecharge(float value);

    /// The strength the light shows ("_LightStrength").
    float LightStrength() const { return _lightStrength; }
    /// Whether the light follows the reserve every physics step (false during a recharge animation).
    bool UpdatesLightStrength() const { return _updateLightStrength; }
    bool IsMouseDown() const { return _isMouseDown; }
    /// With tap to toggle: whether the last tap switched the climb on.
    bool ClimbToggledOn() const { return _toggledDown; }
    float InternalFlickeringDuration() const { return _internalFlickeringDuration; }
    Rigidbody2D* Body() const { return _rigidbody.Get(); }
    const RandomSineFlickering& Flickering() const { return _flickering; }

private:
    void ShowLightStrength(float value);
    void SubscribeToLight();

    Ref<Rigidbody2D> _rigidbody;
    bool _isMouseDown = false;
    // Tap to toggle: the climb as the last tap left it.
    bool _toggledDown = false;
    bool _updateLightStrength = false;
    float _internalFlickeringDuration = 0;
    RandomSineFlickering _flickering;
    float _lightStrength = 0;
    EventHandle _rechargeHandle = 0;
    bool _subscribed = false;
};

} // namespace lw
