#pragma once
// The drawing side of the gameplay components in one place: the light material's "_LightStrength", particle
// bursts and start colours, trails and the wisps' centre sprites. Every call takes the object that carries the
// renderer and leaves an object without one alone, so gameplay runs the same in a build or a test without the
// renderer; the gameplay components keep their own record of what they asked for.

#include "engine/core/Math.h"

namespace lw {

class Object;

class GameplayVisuals final {
public:
    GameplayVisuals() = delete;

    /// Sets "_LightStrength" on the material of the object's mesh renderer.
    static void SetLightStrength(Object* lightObject, float value);
    /// Enables or disables the object's mesh renderer.
    static void SetLightVisible(Object* lightObject, bool visible);
    /// The object that carries the first mesh renderer in root's tree (inactive ones included), or null.
    static Object* FindLightRenderer(Object& root);
    /// Emits count particles from the object's particle system now.
    static void EmitParticles(Object* particlesObject, int count);
    static void PlayParticles(Object* particlesObject);
    static void SetParticleStartColor(Object* particlesObject, Color color);
    static void SetTrailEnabled(Object* trailObject, bool enabled);
    /// Disables the first active sprite renderer of root's tree when its object is named "Center"; true if it did.
    static bool DisableCenterSprite(Object& root);
    /// True when the build draws (the calls above reach real renderers).
    static bool HasRenderer();
};

} // namespace lw
