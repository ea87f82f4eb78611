#pragma once
// Small real scenes for the hazard and water tests: a guide with its light, plain bodies and trigger zones.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/behaviours/TemplateInstancePool.h"
#include "game/gameplay/GuideView.h"
#include "game/world/LightController.h"

namespace lw::test {

struct TestGuide {
    GuideView* view = nullptr;
    Rigidbody2D* body = nullptr;
    Collider2D* collider = nullptr;
    LightController* light = nullptr;

    /// What a hazard's collision callback receives when this guide touches it.
    Collision2D Contact() const {
        Collision2D c;
        c.collider = collider;
        c.rigidbody = body;
        return c;
    }
};

/// A flying guide without gravity whose own movement kind is suspended, so tests move it by hand.
inline TestGuide MakeGuide(Vec3 position, float lightValue = 1) {
    Engine& e = Engine::Get();
    Object* lightObject = &e.CreateObject("LightController");
    auto& light = lightObject->AddComponent<LightController>();
    light.AddLightValue(lightValue);
    Object* o = &e.CreateObject("Guide");
    o->SetActive(false);
    o->GetTransform().SetPosition(position);
    auto& body = o->AddComponent<Rigidbody2D>();
    auto& collider = o->AddComponent<CircleCollider2D>();
    collider.SetRadius(0.3f);
    auto& view = o->AddComponent<GuideView>();
    view.LightController = &light;
    o->SetActive(true);
    body.SetGravityScale(0);
    body.SetFreezeRotation(true);
    view.StartGuide();
    view.Pause = true;
    return {&view, &body, &collider, &light};
}

/// A body with a small circle collider (a wisp, a rock), dynamic and weightless unless told otherwise.
inline Rigidbody2D& MakeBody(const char* name, Vec3 position, float gravity = 0) {
    Object* o = &Engine::Get().CreateObject(name);
    o->GetTransform().SetPosition(position);
    auto& body = o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>().SetRadius(0.2f);
    body.SetGravityScale(gravity);
    return body;
}

/// A static box trigger zone, inactive so the caller can add and set its component before it wakes.
inline Object& MakeZone(const char* name, Vec3 position, Vec2 size) {
    Object* o = &Engine::Get().CreateObject(name);
    o->SetActive(false);
    o->GetTransform().SetPosition(position);
    auto& box = o->AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return *o;
}

/// A pool whose template is an inactive effect with a one-shot particle system of the given duration.
inline TemplateInstancePool& MakeEffectPool(const char* name, float duration) {
    Engine& e = Engine::Get();
    Object* effect = &e.CreateObject(std::string(name) + "Effect");
    auto& particles = effect->AddComponent<ParticleSystem>();
    particles.duration = duration;
    particles.looping = false;
    particles.playOnAwake = false;
    effect->SetActive(false);
    Object* poolObject = &e.CreateObject(name);
    auto& pool = poolObject->AddComponent<TemplateInstancePool>();
    pool.templateObject = effect;
    return pool;
}

} // namespace lw::test
