/*
 * Implements small components that do not call one another and act on engine callbacks or direct
 * calls. The followers rewrite their own transform from a target in Update, the toggles flip a
 * state on each call, and the sound components pass an id to the audio service. ObjectFollower and
 * RotationFollower share their field list and per-axis mixing through the helpers in the unnamed
 * namespace. The width scaler works out its factor only when it is called.
 */
#include "game/behaviours/SmallBehaviours.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/audio/AudioClipPlayer.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"

namespace lw {

LW_REGISTER_COMPONENT(PlayEffectOnTrigger);
LW_REGISTER_COMPONENT(PlayLoop);
LW_REGISTER_COMPONENT(FollowTarget);
LW_REGISTER_COMPONENT(ObjectFollower);
LW_REGISTER_COMPONENT(RotationFollower);
LW_REGISTER_COMPONENT(ToggleActive);
LW_REGISTER_COMPONENT(ToggleParticleSystem);
LW_REGISTER_COMPONENT(SetPositionOnAwake);
LW_REGISTER_COMPONENT(TimedAutoDestroy);
LW_REGISTER_COMPONENT(AspectRatioWidthScaler);
LW_SCENE_METHOD(PlayEffectOnTrigger, OnTrigger);
LW_SCENE_METHOD(ToggleActive, Toggle);
LW_SCENE_METHOD(ToggleParticleSystem, Toggle);
// Scene sounds by file (a geyser's puff, a butterfly's flutter) are started by relays too.
LW_SCENE_METHOD(AudioClipPlayer, Play);

void PlayEffectOnTrigger::Reflect(Reflector& r) {
    r.Field("effectId", effectId);
    r.Field("blockInputWhilePlaying", blockInputWhilePlaying);
}

void PlayEffectOnTrigger::OnTrigger() {
    // Triggers that arrive during the wait are dropped, not queued.
    if (!_acceptingInput) return;
    AudioService& audio = AudioShared<AudioService>();
    audio.PlayEffect(effectId);
    if (!blockInputWhilePlaying) return;
    _acceptingInput = false;
    // The wait is the length of a clip drawn anew for the id; with several clips it may differ from the one
    // heard, which is good enough to keep a child from stacking the same sound.
    ExecuteDelayed(*this, audio.GetDuration(effectId), [this] { _acceptingInput = true; });
}

void PlayLoop::Reflect(Reflector& r) {
    r.Field("loopId", loopId);
}
void PlayLoop::OnEnable() {
    // The service is looked up at each call and may be absent; the loop is then simply not
    // requested.
    if (AudioService::_instance) AudioService::_instance->PlayLoop(loopId);
}
void PlayLoop::OnDisable() {
    if (AudioService::_instance) AudioService::_instance->StopLoop(loopId);
}

void FollowTarget::Reflect(Reflector& r) {
    r.Field("target", target);
    r.Field("enable", enable);
}

// An assigned target switches following on whatever enable said. With the main camera as the
// fallback, the scene's enable decides.
void FollowTarget::Start() {
    if (!target) {
        Camera* main = Camera::Main();
        if (!main) {
            Log::Warning("FollowTarget needs a target to be assigned");
            SetEnabled(false);
            return;
        }
        target = &main->GetObject();
        if (!enable) return;
    } else {
        enable = true;
    }
    // Target minus own, which Update subtracts again: a target at x 10 and an object at 7 give 3,
    // so when the target moves to 15 the object goes to 12.
    playerOffset = target->GetTransform().Position() - GetTransform().Position();
}

void FollowTarget::Update() {
    if (!enable || !target) return;
    GetTransform().SetPosition(target->GetTransform().Position() - playerOffset);
}

namespace {
void FollowerFields(Reflector& r, bool& x, bool& y, bool& z, Ref<Object>& target, Vec3& offset) {
    r.Field("x", x);
    r.Field("y", y);
    r.Field("z", z);
    r.Field("target", target);
    r.Field("offset", offset);
}
// Mixes per axis: own (1, 2, 3), theirs (10, 20, 30), offset (0, 5, 0) and only y chosen give (1,
// 25, 3). The offset of an axis that is not chosen has no effect.
Vec3 Follow(Vec3 own, Vec3 theirs, Vec3 offset, bool x, bool y, bool z) {
    return {x ? theirs.x + offset.x : own.x, y ? theirs.y + offset.y : own.y, z ? theirs.z + offset.z : own.z};
}
} // namespace

void ObjectFollower::Reflect(Reflector& r) {
    FollowerFields(r, x, y, z, target, offset);
}
void ObjectFollower::Update() {
    // With no axis chosen the result would be the object's own position, so the write is skipped.
    if ((!x && !y && !z) || !target) return;
    Transform& t = GetTransform();
    t.SetPosition(Follow(t.Position(), target->GetTransform().Position(), offset, x, y, z));
}
void ObjectFollower::Reset() {
    x = y = z = false;
    offset = {};
}

void RotationFollower::Reflect(Reflector& r) {
    FollowerFields(r, x, y, z, target, offset);
}
void RotationFollower::Update() {
    if ((!x && !y && !z) || !target) return;
    Transform& t = GetTransform();
    // Each Euler angle is replaced by itself: a target at z 90 with offset 15 gives 105. The sum
    // is not wrapped here.
    t.SetRotation(Follow(t.Rotation(), target->GetTransform().Rotation(), offset, x, y, z));
}
void RotationFollower::Reset() {
    x = y = z = false;
    offset = {};
}

void ToggleActive::Reflect(Reflector& r) {
    r.Field("target", target);
}
void ToggleActive::Toggle() {
    if (Object* o = target.Get()) o->SetActive(!o->ActiveSelf());
}

void ToggleParticleSystem::Reflect(Reflector& r) {
    r.Field("active", active);
}
// active tells what the next Toggle will do, not what the particles do now. With false, Start
// stops them and leaves true, so the next call plays them.
void ToggleParticleSystem::Start() {
    Toggle();
}
void ToggleParticleSystem::Toggle() {
    if (auto* particles = GetComponent<ParticleSystem>()) {
        if (active)
            particles->Play();
        else
            particles->Stop();
    }
    // Flips even when the object has no particle system, so the alternation does not depend on
    // finding one.
    active = !active;
}

void SetPositionOnAwake::Reflect(Reflector& r) {
    r.Field("position", position);
    r.Field("local", local);
}
void SetPositionOnAwake::Awake() {
    if (local)
        GetTransform().SetLocalPosition(position);
    else
        GetTransform().SetPosition(position);
}

void TimedAutoDestroy::Reflect(Reflector& r) {
    r.Field("secondsUntilRemove", secondsUntilRemove);
}
void TimedAutoDestroy::Start() {
    // Started at game time 10 with 3 seconds, the stamp is 13. Otherwise it stays at -1, which
    // game time has already passed at the first step.
    if (secondsUntilRemove > 0) _killTimeStamp = Time::GameTime() + secondsUntilRemove;
}
void TimedAutoDestroy::FixedUpdate() {
    // The pending test keeps a later step from asking for the same destruction twice.
    if (Time::GameTime() > _killTimeStamp && !GetObject().IsPendingDestroy()) Engine::Get().Destroy(GetObject());
}

void AspectRatioWidthScaler::Reflect(Reflector& r) {
    r.Field("cameraSizeScaleFactor", cameraSizeScaleFactor);
}
void AspectRatioWidthScaler::UpdateCameraSizeScaleFactor() {
    auto& rs = Engine::Get().System<RenderSystem>();
    UpdateCameraSizeScaleFactor(rs.ScreenWidth(), rs.ScreenHeight());
}
void AspectRatioWidthScaler::UpdateCameraSizeScaleFactor(int width, int height) {
    // A size that is not positive keeps the previous factor and avoids a division by zero.
    if (width <= 0 || height <= 0) return;
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    Log::Info("[ScaleToWidth::UpdateCameraSizeScaleFactor] Aspect Ratio: {0} / {1} = {2:##.##} (default={3:##.##})",
              width, height, ratio, DEFAULT_ASPECT_RATIO);
    // Above 1 on screens narrower than the default: 1024 by 768 has ratio 1.33 and gives 1.78 /
    // 1.33 = 1.33. A 1280 by 720 screen gives 1.
    cameraSizeScaleFactor = DEFAULT_ASPECT_RATIO / ratio;
}

} // namespace lw
