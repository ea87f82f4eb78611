/*
 * Simulates particles on the CPU and draws them as camera-facing quads. Update passes the frame's
 * time to Simulate, which ages and moves the live particles and then emits new ones from the
 * bursts and the rate; Collect turns the survivors into one draw item. Play and Stop steer two
 * flags: _emitting lets Simulate create particles, while _playing stays set after a non-looping
 * cycle until the last particle dies. Live particles keep moving after a stop, since Simulate
 * needs neither flag for that.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GL.h"
#include "engine/render/Texture2D.h"

namespace lw {

LW_REGISTER_COMPONENT(ParticleSystem);

namespace {

constexpr float GRAVITY = 9.81f;

// A soft round dot for particles without a sprite.
std::shared_ptr<Sprite> DefaultParticleSprite() {
    // One dot is shared by the systems without a sprite and rebuilt when gl::Generation() changes,
    // so a texture of an earlier generation is not reused.
    static std::shared_ptr<Sprite> sprite;
    static uint64_t generation = 0;
    if (!sprite || generation != gl::Generation()) {
        constexpr int N = 32;
        Bitmap img(N, N);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                // d is 0 at the centre and 1 at the rim, and the curve below eases both ends: d =
                // 0.75 gives a = 0.25 and an alpha of about 0.16. Corners have d above 1 and clamp
                // to clear.
                float a = Clamp01(1 - d);
                img.SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
            }
        sprite = Sprite::FromTexture(Texture2D::Create(img), N);
        generation = gl::Generation();
    }
    return sprite;
}

} // namespace

void ParticleBurst::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("count", count);
}

void ParticleSystem::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("duration", duration);
    r.Field("looping", looping);
    r.Field("playOnAwake", playOnAwake);
    r.Field("startLifetime", startLifetime);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("startColor", startColor);
    r.Field("gravityModifier", gravityModifier);
    r.Field("simulationSpace", simulationSpace);
    r.Field("maxParticles", maxParticles);
    r.Field("rateOverTime", rateOverTime);
    r.Field("bursts", bursts);
    r.Field("shape", shape);
    r.Field("radius", radius);
    r.Field("angle", angle);
    r.Field("boxSize", boxSize);
    r.Field("colorOverLifetimeEnabled", colorOverLifetimeEnabled);
    r.Field("colorOverLifetime", colorOverLifetime);
    std::string name = _spriteName;
    r.Field("sprite", name);
    // Looked up only when the name differs, so reading the same name again keeps the current
    // sprite.
    if (r.IsReading() && name != _spriteName) {
        _spriteName = name;
        _sprite = name.empty() ? nullptr : Sprite::Find(name);
    }
    if (r.IsReading()) ReserveParticles();
}

void ParticleSystem::ReserveParticles() {
    // Room for what one play keeps alive at once: the steady rate over a lifetime and the bursts of every cycle a
    // particle outlives, so a system first played mid-level (a burst on an object activated then) allocates
    // nothing. Done when the settings are read, at load.
    const float life = std::max(0.0f, startLifetime);
    // A looping 2-second cycle with a 5-second lifetime counts ceil(2.5) + 1 = 4 cycles of bursts.
    const float cycles = looping && duration > 0 ? std::ceil(life / duration) + 1 : 1;
    float burst = 0;
    for (const ParticleBurst& b : bursts) burst += static_cast<float>(std::max(0, b.count));
    const float estimate = std::ceil(std::max(0.0f, rateOverTime) * life) + burst * cycles + 1;
    const auto want = static_cast<size_t>(std::min(static_cast<float>(std::max(0, maxParticles)), estimate));
    if (_particles.capacity() < want) _particles.reserve(want);
}

void ParticleSystem::Awake() {
    Renderer::Awake();
}

void ParticleSystem::Start() {
    if (playOnAwake && !_playing) PlaySelf();
}

void ParticleSystem::ForChildren(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    ForEachInChildren(GetObject(), fn);
}

// fn must not add or remove components or children, because the lists are walked in place.
void ParticleSystem::ForEachInChildren(Object& o, void (ParticleSystem::*fn)()) {
    // The order GetComponentsInChildren lists them in (inactive objects included), without building a list.
    for (auto& c : o.Components())
        if (!c->IsPendingDestroy())
            if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) (p->*fn)();
    for (Transform* child : o.GetTransform().Children()) ForEachInChildren(child->GetObject(), fn);
}

void ParticleSystem::PlaySelf() {
    // Play on a system that is still emitting does not restart its cycle; the clock and the
    // emission debt reset only after emission has ended.
    if (!_emitting) {
        _time = 0;
        _emitDebt = 0;
    }
    _playing = true;
    _emitting = true;
}

void ParticleSystem::StopSelf() {
    _emitting = false;
    _playing = false;
}

void ParticleSystem::StopClearSelf() {
    StopSelf();
    _particles.clear();
}

void ParticleSystem::ClearSelf() {
    _particles.clear();
}

void ParticleSystem::Play(bool withChildren) {
    ForChildren(withChildren, &ParticleSystem::PlaySelf);
}
void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForChildren(withChildren, clear ? &ParticleSystem::StopClearSelf : &ParticleSystem::StopSelf);
}
void ParticleSystem::Clear(bool withChildren) {
    ForChildren(withChildren, &ParticleSystem::ClearSelf);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // A full system drops the request. Simulate has already taken it off the debt, so it is not
    // made up later.
    if (static_cast<int>(_particles.size()) >= maxParticles) return;
    Particle p;
    Vec3 pos, dir{0, 1, 0};
    switch (shape) {
    case ParticleShape::Circle: {
        auto [x, y] = Random::InsideUnitCircle();
        pos = {x * radius, y * radius, 0};
        float len = std::sqrt(x * x + y * y);
        // Too close to the centre the offset gives no usable direction, and at zero length it
        // would divide by zero, so one is picked at random.
        if (len > 1e-4f) {
            dir = {x / len, y / len, 0};
        } else {
            float a = Random::Range(0.0f, 2 * PI);
            dir = {std::cos(a), std::sin(a), 0};
        }
        break;
    }
    case ParticleShape::Cone: {
        // One number sets both offset and tilt: across = 0.5 with an angle of 25 starts at half
        // the radius and leans 12.5 degrees towards +x.
        float across = Random::Range(-1.0f, 1.0f);
        pos = {across * radius, 0, 0};
        // Directions spread with the offset from the axis, as from the cone's apex.
        float a = across * angle * DEG2RAD;
        dir = {std::sin(a), std::cos(a), 0};
        break;
    }
    case ParticleShape::Box:
        pos = {Random::Range(-0.5f, 0.5f) * boxSize.x, Random::Range(-0.5f, 0.5f) * boxSize.y,
               Random::Range(-0.5f, 0.5f) * boxSize.z};
        break;
    }
    p.velocity = dir * startSpeed;
    p.position = pos;
    if (simulationSpace == SimulationSpace::World) {
        const Mat4& m = GetTransform().LocalToWorld();
        p.position = m.MultiplyPoint(pos);
        // Normalized again so that the object's scale does not change the speed.
        p.velocity = m.MultiplyVector(dir).Normalized() * startSpeed;
    }
    // The floor keeps age / lifetime in Collect from dividing by zero.
    p.lifetime = std::max(1e-3f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    // Room for a small system's whole stream at the first emission, so a burst does not grow the list step by step.
    if (_particles.capacity() == 0) _particles.reserve(static_cast<size_t>(std::clamp(maxParticles, 1, 64)));
    _particles.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(lw::Time::DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what is there first, so particles emitted this step start at their spawn point.
    Vec3 g{0, -GRAVITY * gravityModifier, 0};
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0) {
        // Gravity points down in the world; bring it into the object's space.
        g = GetTransform().WorldToLocal().MultiplyVector(g);
    }
    // Survivors slide down over the expired ones in order: if the second of three dies, the third
    // moves to slot 1 and w ends at 2.
    size_t w = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        if (w != i) _particles[w] = p;
        ++w;
    }
    _particles.resize(w);

    if (!_emitting) {
        if (_playing && _particles.empty()) _playing = false;
        return;
    }
    float remaining = dt;
    while (remaining > 0 && _emitting) {
        // A step stops at the cycle's end: when looping with duration 5, _time 4.9 and dt 0.3, it
        // runs 0.1, wraps to 0 and runs 0.2. The floor of 1e-4 keeps the loop advancing when no
        // time is left in the cycle.
        float step = std::min(remaining, std::max(1e-4f, duration - _time));
        float t0 = _time, t1 = _time + step;
        // t0 is included and t1 is not, so a burst on the border of two steps fires once.
        for (size_t i = 0; i < bursts.size(); ++i)
            if (bursts[i].time >= t0 && bursts[i].time < t1) Emit(bursts[i].count);
        // Fractions carry over: a rate of 10 and steps of 0.25 give 2.5, so 2 are emitted and 0.5
        // stays; the next step reaches 3.
        _emitDebt += rateOverTime * step;
        int n = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(n);
        Emit(n);
        _time = t1;
        remaining -= step;
        if (_time >= duration - 1e-6f) {
            if (looping) {
                _time = 0;
            } else {
                _emitting = false;
            }
        }
    }
}

void ParticleSystem::Collect(DrawList& list, const Camera& camera) {
    if (_particles.empty()) return;
    const Material* m = DrawMaterial("Sprites/Default");
    if (!m) return;
    std::shared_ptr<Sprite> sprite = _sprite ? _sprite : DefaultParticleSprite();
    Transform& ct = camera.GetTransform();
    Vec3 right = ct.Right(), up = ct.Up();
    bool local = simulationSpace == SimulationSpace::Local;
    const Mat4& m2w = GetTransform().LocalToWorld();
    // Local particles grow with the object's scale; world ones keep their own size.
    Vec3 scale = local ? GetTransform().LossyScale() : Vec3{1, 1, 1};
    Vec4 uv = sprite->uv;
    uint32_t first = list.IndexCount();
    for (const Particle& p : _particles) {
        Vec3 c = local ? m2w.MultiplyPoint(p.position) : p.position;
        float h = p.size * 0.5f;
        Vec3 r = right * (h * scale.x), u = up * (h * scale.y);
        Color col = p.color;
        if (colorOverLifetimeEnabled) col = col * colorOverLifetime.Evaluate(p.age / p.lifetime);
        uint32_t pc = PackColor(col);
        Vertex q[4];
        q[0] = {c - r - u, {uv.x, uv.y}, pc};
        q[1] = {c + r - u, {uv.z, uv.y}, pc};
        q[2] = {c + r + u, {uv.z, uv.w}, pc};
        q[3] = {c - r + u, {uv.x, uv.w}, pc};
        list.AddQuad(q);
    }
    // The whole system sorts by the object's origin, even when world-space particles have drifted
    // away from it.
    list.AddItem(*m, sprite->texture.get(), &_block.Properties(), _sortingLayer, sortingOrder,
                 {m2w.m[12], m2w.m[13], m2w.m[14]}, first);
}

} // namespace lw
