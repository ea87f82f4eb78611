#pragma once
// Collider2D: the shape of an object for contacts, triggers and queries. Attaches to the nearest Rigidbody2D on
// its object or an ancestor; without one it gets a body of its own that follows its transform (moved by code it
// still pushes what it touches). The kinds (box, circle, polygon, edge) derive from it and describe their shape.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

class b2Body;
class b2Fixture;

namespace lw {

class PhysicsWorld;
class Rigidbody2D;
class ShapeBuilder;

class Collider2D : public Component {
public:
    void Reflect(Reflector& r) override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Shift of the shape in the object's local units.
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset);
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);
    /// The layer this collider has in the world's collision matrix: its object's layer unless set (-1 clears).
    int CollisionLayer() const;
    void SetCollisionLayer(int layer);

    /// The body this collider moves with, or null when it stands alone.
    Rigidbody2D* AttachedRigidbody() const { return _attached; }
    /// Whether the world point lies inside the shape (edges contain no points).
    bool OverlapPoint(Vec2 worldPoint) const;
    /// Rebuilds the shape after its fields were changed in place.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Describes the shape in the object's local units, before the offset is added and the scale applied.
    virtual void BuildShapes(ShapeBuilder& builder) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class FixedJoint2D;
    void Attach();
    void Detach();
    void DestroyOwnBody();
    /// The pose of the collider's object relative to the body it is attached to.
    void ComputeRelativePose(Vec2& position, float& angle, Vec2& scale) const;

    bool _isTrigger = false;
    Vec2 _offset{};
    float _friction = 0.4f;
    float _bounciness = 0;
    std::string _collisionLayerName;
    int _collisionLayer = -1;

    PhysicsWorld* _world = nullptr;
    Rigidbody2D* _attached = nullptr;
    b2Body* _body = nullptr;
    bool _ownsBody = false;
    std::vector<b2Fixture*> _fixtures;
    uint64_t _syncedVersion = 0;
    Vec2 _relPosition{};
    float _relAngle = 0;
    Vec2 _relScale{1, 1};
    // An own body moved by code runs through one step as kinematic and is then put exactly at its target.
    bool _moving = false;
    Vec2 _target{};
    float _targetAngle = 0;
};

} // namespace lw
