/*
 * Runs the guide's flight and its light. Update collects tap presses per frame, and FixedUpdate
 * turns the pointer state into a movement step and then shows the light reserve. InitAtPosition
 * and StartGuide bracket the glide before the level: the body is not simulated and no movement is
 * applied until StartGuide. A recharge event takes the light over from FixedUpdate through
 * _updateLightStrength until its animation completes.
 */
#include "game/gameplay/GuideView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/ForwardMovement.h"
#include "game/gameplay/LevelConstants.h"
#include "game/state/AssistOptions.h"
#include "game/world/LightController.h"

namespace lw {

LW_REGISTER_COMPONENT(GuideView);

GuideView::GuideView() : _flickering(0.3f, 0.6f, 0.2f, 0.4f) {}

void GuideView::Reflect(Reflector& r) {
    r.Field("LightRenderer", LightRenderer);
    r.Field("LightController", LightController);
    r.Field("FlyParticles", FlyParticles);
    r.Field("CollectParticles", CollectParticles);
    r.Field("Trail", Trail);
    r.Field("Started", Started);
    r.Field("Pause", Pause);
    r.Field("shouldFlicker", shouldFlicker);
}

void GuideView::Awake() {
    // The guide hangs still (and can be placed by code) until the level starts.
    _rigidbody = GetComponent<Rigidbody2D>();
    if (_rigidbody)
        _rigidbody->SetSimulated(false);
    else
        Log::Error("[GuideView::Awake] No Rigidbody2D on {0}", GetObject().Name());
    GuideMovementStrategy = std::make_shared<ForwardMovement>();
    _flickering = RandomSineFlickering(0.3f, 0.6f, 0.2f, 0.4f);
}

void GuideView::OnEnable() {
    SubscribeToLight();
}

void GuideView::Start() {
    // A controller named by the scene is kept; the search only fills an empty reference.
    if (!LightController) LightController = Engine::Get().FindObjectOfType<lw::LightController>();
    SubscribeToLight();
}

// Called from both OnEnable and Start, because the controller may not be known until Start. The
// flag keeps the second call from adding a second handler, and without a controller it stays false
// so that a later call can try again.
void GuideView::SubscribeToLight() {
    if (_subscribed) return;
    if (lw::LightController* light = LightController.Get()) {
        _rechargeHandle = light->onLightRecharge.Subscribe([this](float value) { HandleLightRecharge(value); });
        _subscribed = true;
    }
}

void GuideView::OnDisable() {
    if (!_subscribed) return;
    if (lw::LightController* light = LightController.Get()) light->onLightRecharge.Unsubscribe(_rechargeHandle);
    // Cleared even when the controller is already gone, so that enabling the guide again can
    // subscribe afresh.
    _subscribed = false;
}

void GuideView::Update() {
    // Tap to toggle: each press flips the climb on or off. Presses are frame events, so they are read here, once
    // per frame, not per fixed step (a frame may hold none or several).
    if (AssistOptions::TapToToggle() && Input::PointerPressed()) _toggledDown = !_toggledDown;
}

void GuideView::FixedUpdate() {
    const float dt = Time::DeltaTime();
    if (AssistOptions::TapToToggle()) {
        _isMouseDown = _toggledDown;
    } else {
        _isMouseDown = Input::PointerHeld();
        // Forgetting the toggle while the option is off means that switching it on later starts
        // with the climb off.
        _toggledDown = false;
    }
    // Counted down before the pause check, so a requested flicker runs out during a pause too.
    if (_internalFlickeringDuration > 0) _internalFlickeringDuration -= dt;
    if (Pause || !Started) return;

    if (GuideMovementStrategy) {
        if (Rigidbody2D* body = _rigidbody.Get()) GuideMovementStrategy->DoPhysicsStep(*body, _isMouseDown);
    } else {
        Log::Error("No guideMovementStrategy set !");
    }
    // The random draw is made only while the climb is held, so the length of a hold affects how
    // many numbers are taken from the generator. About one step in ten emits a particle.
    if (_isMouseDown && Random::Value() < 0.1f && FlyParticles) FlyParticles->Emit(1);

    if (!_updateLightStrength) return;
    float value = LightController ? LightController->lightValue() : 0.0f;
    if ((shouldFlicker || _internalFlickeringDuration > 0) && !AssistOptions::CalmLight()) {
        _flickering.Advance(dt);
        // The flicker scales with the light: a flicker value of 0.2 turns 0.5 into 0.6, while a
        // light at zero stays dark.
        value = value + value * _flickering.Value();
    }
    SetLightStrength(value);
}

void GuideView::InitAtPosition(Vec3 position) {
    // The trail is off during the jump to the start height, so it draws no streak; StartGuide
    // turns it back on.
    if (Trail) Trail->SetEnabled(false);
    Transform& t = GetTransform();
    t.SetPosition({position.x, position.y + LevelConstants::GuideInitialMovement, position.z});
    // The completion callback captures this copy of the reference rather than the guide itself.
    Ref<ParticleSystem> fly = FlyParticles;
    Tweens::MoveY(t, position.y, LevelConstants::GuideInitialMovementDuration).OnComplete([fly] {
        if (fly) fly->Emit(5);
    });
    if (fly) fly->Emit(6);
}

void GuideView::StartGuide() {
    // The glide has to end before the body is simulated, or the tween and the physics would both
    // move the transform.
    Tweens::Kill(&GetTransform(), false);
    if (Trail) Trail->SetEnabled(true);
    if (FlyParticles) FlyParticles->Emit(3);
    if (_rigidbody) _rigidbody->SetSimulated(true);
    Started = true;
    _updateLightStrength = true;
}

void GuideView::Flicker(float duration) {
    // Requests do not add up; the longer one wins. With 0.4 seconds left, a request for 1 second
    // gives 1, and one for 0.2 changes nothing.
    if (duration > _internalFlickeringDuration) _internalFlickeringDuration = duration;
}

void GuideView::OnWispCollect() {
    if (CollectParticles) CollectParticles->Play();
}

// Sets the strength without touching the scale, since the recharge animates the two separately.
// The value is recorded even without a renderer, and the recharge tween reads it as its starting
// point.
void GuideView::ShowLightStrength(float value) {
    _lightStrength = value;
    if (MeshRenderer* light = LightRenderer.Get())
        if (Material* m = light->GetMaterial()) m->SetFloat("_LightStrength", value);
}

void GuideView::SetLightStrength(float value) {
    value = Clamp(value, 0.0f, 1.0f);
    ShowLightStrength(value);
    if (MeshRenderer* light = LightRenderer.Get()) {
        // Maps strength linearly onto the radius range: 0.5 gives 0.5 * 3 + 1.5 = 3.
        const float s = value * (LIGHT_RADIUS_MAX - LIGHT_RADIUS_MIN) + LIGHT_RADIUS_MIN;
        light->GetTransform().SetLocalScale({s, s, s});
    }
}

void GuideView::HandleLightRecharge(float value) {
    // Stops FixedUpdate from overwriting the swell with the reserve's value on every step.
    _updateLightStrength = false;
    // A recharge during a running swell starts the swell again from where it stands.
    Tweens::Kill(this, false);
    Tweens::To([this] { return _lightStrength; }, [this](float v) { ShowLightStrength(v); }, Clamp(value, 0.0f, 1.0f),
               RECHARGE_ANIMATION_DURATION)
        .SetEase(Ease::InOutQuad)
        .SetLink(*this)
        .SetTarget(this)
        .OnComplete([this] { _updateLightStrength = true; });
    if (MeshRenderer* light = LightRenderer.Get()) {
        Tweens::Kill(&light->GetTransform(), false);
        // The scale swells to the maximum whatever the recharge value is; the first
        // SetLightStrength afterwards brings it back to the size that fits the reserve.
        Tweens::Scale(light->GetTransform(), LIGHT_RADIUS_MAX, RECHARGE_ANIMATION_DURATION).SetEase(Ease::InOutQuad);
    }
}

} // namespace lw
