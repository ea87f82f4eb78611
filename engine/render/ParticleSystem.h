#pragma once
// ParticleSystem: emits camera-facing particles from a circle, cone or box shape. Each particle lives
// startLifetime seconds of game time, moves at startSpeed away from the shape (cones and boxes emit along
// the object's +y), falls with gravityModifier x 9.81, and takes startSize and startColor times the colour
// over its lifetime. Emission is a rate per second plus bursts at given times of each cycle of duration
// seconds. Particles live in world space or move with the object (local). Random choices use the engine's
// seeded generator, so a seeded run repeats exactly.

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace lw {

enum class ParticleShape { Circle, Cone, Box };
enum class SimulationSpace { Local, World };

struct ParticleBurst {
    float time = 0;
    int count = 10;
    void Reflect(Reflector& r);
};

class ParticleSystem final : public Renderer {
    LW_COMPONENT(ParticleSystem)
public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;
    /// Half-angle of the cone in degrees.
    float angle = 25;
    Vec3 boxSize{1, 1, 1};
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;

    void Play(bool withChildren = true);
    /// Stops emitting; with clear the live particles go too.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    /// Emits count particles now (also while stopped).
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    size_t ParticleCount() const { return _particles.size(); }
    /// Seconds into the current cycle.
    float Time() const { return _time; }
    /// Advances the simulation by dt seconds (Update does it with the frame's game time).
    void Simulate(float dt);

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> s) { _sprite = std::move(s); }

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return _particles; }

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void Collect(DrawList& list, const Camera& camera) override;

private:
    void EmitOne();
    void ForChildren(bool withChildren, void (ParticleSystem::*fn)());
    static void ForEachInChildren(Object& o, void (ParticleSystem::*fn)());
    void ReserveParticles();
    void PlaySelf();
    void StopSelf();
    void StopClearSelf();
    void ClearSelf();

    std::vector<Particle> _particles;
    std::shared_ptr<Sprite> _sprite;
    std::string _spriteName;
    float _time = 0;
    float _emitDebt = 0;
    bool _playing = false;
    bool _emitting = false;
};

} // namespace lw

LW_ENUM_NAMES(lw::ParticleShape, {"Circle", 0}, {"Cone", 1}, {"Box", 2});
LW_ENUM_NAMES(lw::SimulationSpace, {"Local", 0}, {"World", 1});
