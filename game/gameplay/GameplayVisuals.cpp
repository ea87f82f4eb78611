/*
 * Forwards visual requests from gameplay to the render components found on the given objects. Each
 * call looks its component up afresh and keeps no state, so a null object or a missing component
 * turns the call into a no-op. A compile-time switch chooses between these bodies and empty ones.
 */
#include "game/gameplay/GameplayVisuals.h"

#include <vector>

#include "engine/core/Object.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
// Selects which half of the file is compiled, and HasRenderer reports the same value. Both halves
// define the same functions, so a changed signature has to be changed in both.
#define LW_GAMEPLAY_RENDER 1

namespace lw {

bool GameplayVisuals::HasRenderer() { return LW_GAMEPLAY_RENDER != 0; }

#if LW_GAMEPLAY_RENDER

void GameplayVisuals::SetLightStrength(Object* lightObject, float value) {
    if (!lightObject) return;
    if (auto* r = lightObject->GetComponent<MeshRenderer>())
        if (Material* m = r->GetMaterial()) m->SetFloat("_LightStrength", value);
}

void GameplayVisuals::SetLightVisible(Object* lightObject, bool visible) {
    if (!lightObject) return;
    if (auto* r = lightObject->GetComponent<MeshRenderer>()) r->SetEnabled(visible);
}

Object* GameplayVisuals::FindLightRenderer(Object& root) {
    // Passing true widens the search to inactive objects, so a light that is currently switched
    // off is still found.
    auto* r = root.GetComponentInChildren<MeshRenderer>(true);
    return r ? &r->GetObject() : nullptr;
}

void GameplayVisuals::EmitParticles(Object* particlesObject, int count) {
    if (!particlesObject) return;
    if (auto* p = particlesObject->GetComponent<ParticleSystem>()) p->Emit(count);
}

void GameplayVisuals::PlayParticles(Object* particlesObject) {
    if (!particlesObject) return;
    if (auto* p = particlesObject->GetComponent<ParticleSystem>()) p->Play();
}

void GameplayVisuals::SetParticleStartColor(Object* particlesObject, Color color) {
    if (!particlesObject) return;
    if (auto* p = particlesObject->GetComponent<ParticleSystem>()) p->startColor = color;
}

void GameplayVisuals::SetTrailEnabled(Object* trailObject, bool enabled) {
    if (!trailObject) return;
    if (auto* t = trailObject->GetComponent<TrailRenderer>()) t->SetEnabled(enabled);
}

// Only the first enabled sprite decides the outcome. If it sits on "Center" it is disabled and the
// search ends; if it sits on another object nothing changes, even when a "Center" sprite comes
// later in the list.
bool GameplayVisuals::DisableCenterSprite(Object& root) {
    std::vector<SpriteRenderer*> sprites;
    root.GetComponentsInChildren(sprites, false);
    for (SpriteRenderer* s : sprites) {
        // Sprites already disabled are passed over, so after a successful call a second one judges
        // the next enabled sprite instead.
        if (!s->Enabled()) continue;
        if (s->GetObject().Name() != "Center") return false;
        s->SetEnabled(false);
        return true;
    }
    return false;
}

#else

// Without the renderer there is nothing to draw on; the gameplay state is the same either way.
void GameplayVisuals::SetLightStrength(Object*, float) {}
void GameplayVisuals::SetLightVisible(Object*, bool) {}
Object* GameplayVisuals::FindLightRenderer(Object&) { return nullptr; }
void GameplayVisuals::EmitParticles(Object*, int) {}
void GameplayVisuals::PlayParticles(Object*) {}
void GameplayVisuals::SetParticleStartColor(Object*, Color) {}
void GameplayVisuals::SetTrailEnabled(Object*, bool) {}
bool GameplayVisuals::DisableCenterSprite(Object&) { return false; }

#endif

} // namespace lw
