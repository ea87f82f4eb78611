/*
 * Turns trigger crossings into splashes and switches the listener's low-pass filter. Start builds
 * the surface meshes, finds the filter and opens the splash gate; the enter and exit handlers then
 * choose who counts and call TriggerSplash. That method closes the gate for a while, plays a
 * sound, sets column speeds on the surfaces and has ShowSplash borrow a particle object from the
 * pool. The gate covers splashes only, so the filter still reacts while it is closed.
 */
#include "game/world/WaterController.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioEffectLowPassFilter.h"
#include "game/audio/AudioService.h"
#include "game/audio/AudioShared.h"
#include "game/behaviours/TemplateInstancePool.h"
#include "game/gameplay/GuideMovementConst.h"
#include "game/gameplay/SwarmWisp.h"
#include "game/world/WaterMesh2D.h"
#include "game/world/WaterTrigger.h"

namespace lw {

LW_REGISTER_COMPONENT(WaterController);

void WaterController::Reflect(Reflector& r) {
    r.Field("triggerSpeedConversionFactor", triggerSpeedConversionFactor);
    r.Field("amountLateralSpreadColumnsMax", amountLateralSpreadColumnsMax);
    r.Field("meshes", meshes);
    r.Field("splashAudioId", splashAudioId);
    r.Field("exitSound", exitSound);
    r.Field("splashPool", splashPool);
}

void WaterController::Start() {
    for (auto& ref : meshes)
        if (WaterMesh2D* surface = ref.Get()) surface->CreateMesh();
    if (Object* listener = Engine::Get().FindWithTag("AudioListener"))
        audioEffectLowPassFilter = listener->GetComponent<AudioEffectLowPassFilter>();
    acceptTrigger = true;
}

void WaterController::OnDestroy() {
    AudioEffectLowPassFilter* filter = audioEffectLowPassFilter.Get();
    // Once this water is gone its exit handler can no longer lift the muffling, so a filter still
    // active is switched off here.
    if (filter && filter->filterActive()) filter->Deactivate(0);
}

void WaterController::OnTriggerEnter2D(Collider2D& other) {
    Object& object = other.GetObject();
    const bool isWisp = object.GetComponent<SwarmWisp>() != nullptr;
    WaterTrigger* marker = object.GetComponent<WaterTrigger>();
    if (!isWisp && !marker) return;
    TriggerSplash(other, true);
    // A marked body muffles the sound only if its marker asks for it, while a wisp does so
    // regardless.
    if (isWisp || (marker && marker->triggerUnderWaterSoundFilter))
        if (AudioEffectLowPassFilter* filter = audioEffectLowPassFilter.Get()) filter->Activate(0.3f);
}

void WaterController::OnTriggerExit2D(Collider2D& other) {
    // Only wisps count on the way out: a marked body leaves without a drip and without touching
    // the filter.
    if (!other.GetObject().GetComponent<SwarmWisp>()) return;
    TriggerSplash(other, false);
    if (AudioEffectLowPassFilter* filter = audioEffectLowPassFilter.Get()) filter->Deactivate(0.5f);
}

void WaterController::TriggerSplash(Collider2D& collider, bool entering) {
    // One gate serves entries and exits alike, so a wisp that leaves within half a second of its
    // entry makes no drip.
    if (!acceptTrigger) return;
    acceptTrigger = false;
    ExecuteDelayed(*this, MIN_TIME_BETWEEN_SPLASH_TRIGGERS, [this] { acceptTrigger = true; });
    // Into the water a splash; out of it a lighter drip, unless no clip is set for that.
    if (entering || exitSound.empty())
        AudioShared<AudioService>().PlayEffect(splashAudioId);
    else
        AudioShared<AudioService>().PlayClip(exitSound, 0.8f);

    Object& object = collider.GetObject();
    Rigidbody2D* body = collider.AttachedRigidbody();
    // A collider without a rigidbody counts as motionless: it still gets sound and particles, but
    // sets the columns it touches to speed 0.
    const Vec2 v = body ? body->Velocity() : Vec2{};
    const int dir = v.x < 0 ? -1 : 1;
    const Vec3 position = object.GetTransform().Position();
    const int m = amountLateralSpreadColumnsMax;
    for (auto& ref : meshes) {
        WaterMesh2D* surface = ref.Get();
        if (!surface || surface->columns.empty()) continue;
        const int hit = surface->GetClosestColumnIndex(position);
        // The sign is kept, so a falling body gives the column a negative speed and a rising one a
        // positive speed. At the default factor a vertical speed of -10 becomes -0.5.
        const float s = v.y * triggerSpeedConversionFactor;
        auto& columns = surface->columns;
        columns[static_cast<size_t>(hit)].Speed = s;
        // With no spread allowed only the hit column moves, and the division by m below is never
        // reached.
        if (m < 1) continue;
        // The wave runs ahead of the body's horizontal motion, weaker with each column, and reaches further
        // the faster the body moves sideways.
        const int count = static_cast<int>(columns.size());
        int idx = hit + dir;
        int j = 0;
        float sum = 0;
        while (idx >= 0 && idx < count) {
            // The first neighbour gets the full speed s, the next s/2, then s/3, replacing
            // whatever speed the column had.
            columns[static_cast<size_t>(idx)].Speed = s / static_cast<float>(j + 1);
            ++j;
            if (j >= m) break;
            idx += dir;
            // Each column raises the sideways speed needed to go on by 1/m of MAX_X_VELOCITY. With
            // m at 20, a body at half that velocity reaches about 10 columns, while one with no
            // sideways motion sets just the neighbour on the right.
            sum += GuideMovementConst::MAX_X_VELOCITY / static_cast<float>(m);
            if (std::fabs(v.x) < sum) break;
        }
    }
    ShowSplash(object);
}

void WaterController::ShowSplash(Object& at) {
    TemplateInstancePool* pool = splashPool.Get();
    if (!pool) return;
    Object* splash = pool->Get();
    if (!splash) return;
    splash->GetTransform().SetPosition(at.GetTransform().Position());
    ParticleSystem* particles = splash->GetComponentInChildren<ParticleSystem>(true);
    if (particles) particles->Play();
    splash->SetActive(true);
    // A splash object without a particle system gets a lifetime of 0 and is handed back without a
    // further wait.
    const float lifetime = particles ? particles->duration : 0.0f;
    WeakPtr<Object> weakSplash = splash->Weak();
    Ref<TemplateInstancePool> poolRef = splashPool;
    // The splash or the pool may be destroyed before the delay ends, so the callback holds weak
    // handles and checks both instead of keeping raw pointers.
    ExecuteDelayed(*this, lifetime, [weakSplash, poolRef] {
        Object* s = weakSplash.Get();
        if (!s) return;
        if (auto* p = s->GetComponentInChildren<ParticleSystem>(true)) p->Stop(true, true);
        if (TemplateInstancePool* pool = poolRef.Get()) pool->Return(*s);
    });
}

} // namespace lw
