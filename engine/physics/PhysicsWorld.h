#pragma once
// PhysicsWorld: the 2D physics simulation behind Rigidbody2D, Collider2D and FixedJoint2D. Steps once per fixed
// step (0.02 s of scaled time, so nothing moves at time scale 0), keeps bodies and transforms in step in both
// directions, breaks overloaded joints, and after each step hands the queued contact events to the components
// of both objects. Also answers point and ray queries. Created on first use through PhysicsWorld::Get().

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Life.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/TouchTable.h"

class b2World;
class b2Body;
class b2Fixture;

namespace lw {

class Collider2D;
class Rigidbody2D;
class FixedJoint2D;
class Object;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point{};
    Vec2 normal{};
    /// Distance from the ray's origin.
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr float GRAVITY_Y = -9.81f;
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running engine's world, created on first use.
    static PhysicsWorld& Get();

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);

    void FixedStep(float dt) override;
    /// Number of simulation steps taken so far.
    uint64_t StepCount() const { return _stepCount; }
    /// Pairs of shapes whose boxes overlap and that the collision matrix lets meet (touching or not yet).
    int ContactCount() const;
    /// The simulation itself, to read: benchmarks copy the bodies and shapes it holds.
    const b2World& Simulation() const { return *_world; }

    /// Every collider (triggers included) whose shape contains the world point, in no particular order.
    void OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, uint32_t layerMask = ALL_LAYERS) const;
    /// The topmost collider at the point by drawing order (see SetRenderOrderHook), or null.
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = ALL_LAYERS) const;
    /// The first collider along the ray within distance (triggers only when hitTriggers).
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask = ALL_LAYERS,
                         bool hitTriggers = false) const;

    /// Drawing order for the topmost query. Without a hook it follows the renderers (of the object, else of its
    /// children): the higher sorting layer, then the higher order in the layer, then the smaller world z (nearer
    /// the camera), then the later created object is on top; objects without a renderer sort as a default one.
    /// A hook replaces the renderer part: a larger key is drawn later (on top).
    using OrderHook = std::function<double(const Object&)>;
    void SetRenderOrderHook(OrderHook hook) { _orderHook = std::move(hook); }
    /// True when a is drawn on top of b.
    bool IsDrawnAbove(const Object& a, const Object& b) const;

    /// The layer collision matrix: whether colliders on these two layers (their collision layers, see
    /// Collider2D::CollisionLayer) touch or trigger at all. A pair that does not is never even made a contact.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    /// The matrix every new world starts from (all pairs collide unless the game says otherwise).
    static void SetDefaultLayerCollision(int layerA, int layerB, bool collide);

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class FixedJoint2D;
    class Listener;
    class Filter;

    enum class EventKind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct ContactEvent {
        EventKind kind;
        Collider2D* a;
        Collider2D* b;
        std::shared_ptr<LifeToken> lifeA;
        std::shared_ptr<LifeToken> lifeB;
        // Seen from a: relative velocity of a against b, normals from b towards a.
        Vec2 relativeVelocity;
        int contactCount;
        std::array<ContactPoint2D, 2> contacts;
    };

    static std::array<uint32_t, 32>& DefaultMatrix();
    b2World& World() { return *_world; }
    b2Body* GroundBody() { return _ground; }
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(FixedJoint2D& joint);
    void Unregister(FixedJoint2D& joint);

    void SyncBeforeStep(float dt);
    void SyncAfterStep();
    void BreakJoints(float dt);
    void QueueEvent(ContactEvent&& e);
    void DispatchEvents();
    void Deliver(const ContactEvent& e, bool reversed);
    /// While a body changes type or a shape is rebuilt, the simulation drops touches and makes them again
    /// within two steps; such pairs wait (droppedAt) instead of leaving, so the re-made touch raises no second
    /// enter.
    void BeginRetype() { _retyping = true; }
    void EndRetype() { _retyping = false; }
    /// A collider whose pieces are all gone: its waiting touches leave now.
    void ForgetCollider(const Collider2D& collider);

    std::unique_ptr<b2World> _world;
    std::unique_ptr<Listener> _listener;
    std::unique_ptr<Filter> _filter;
    b2Body* _ground = nullptr;
    std::vector<Rigidbody2D*> _bodies;
    std::vector<Collider2D*> _colliders;
    std::vector<FixedJoint2D*> _joints;
    std::vector<ContactEvent> _events;
    TouchTable _touching;
    size_t _droppedPairs = 0;
    std::vector<std::pair<Collider2D*, Collider2D*>> _scratchPairs;
    std::array<uint32_t, 32> _layerMatrix{};
    OrderHook _orderHook;
    uint64_t _stepCount = 0;
    bool _stepping = false;
    bool _dispatching = false;
    bool _retyping = false;
};

} // namespace lw
