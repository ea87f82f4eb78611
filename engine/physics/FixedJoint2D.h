#pragma once
// FixedJoint2D: holds its object's body and a connected body together at fixed relative pose. When the force
// (or torque) the joint needs in a step exceeds breakForce (or breakTorque), the engine breaks it: the joint
// leaves the simulation, onJointBreak is raised and the component is destroyed.
// The joint is built at the next physics step after it is enabled, so its settings can be filled in first.
// Without a Rigidbody2D on its object the joint anchors to the object's collider body (or the world).

#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

class b2Joint;

namespace lw {

class PhysicsWorld;
class Rigidbody2D;

class FixedJoint2D final : public Component {
    LW_COMPONENT(FixedJoint2D)
public:
    void Reflect(Reflector& r) override;

    Ref<Rigidbody2D> connectedBody;
    /// The anchor on this object, in its local units.
    Vec2 anchor{};
    /// The anchor on the connected body, in its local units. Filled from the current poses when the joint is
    /// built while autoConfigureConnectedAnchor is set; used exactly as given otherwise.
    Vec2 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;
    float breakForce = std::numeric_limits<float>::infinity();
    float breakTorque = std::numeric_limits<float>::infinity();
    /// Raised with the force that broke the joint, just before the component is destroyed.
    Event<float> onJointBreak;

    /// Connects the body; with autoConfigureConnectedAnchor set, connectedAnchor becomes the anchor's place on
    /// that body right now, so switching automatic configuration off afterwards keeps the bodies as they stand.
    void SetConnectedBody(Rigidbody2D* body);

    /// The force and torque the joint applied in the last step.
    Vec2 ReactionForce() const { return _reactionForce; }
    float ReactionTorque() const { return _reactionTorque; }
    bool IsBuilt() const { return _joint != nullptr; }
    bool IsBroken() const { return _broken; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void Build();
    void DestroyJoint();

    PhysicsWorld* _world = nullptr;
    b2Joint* _joint = nullptr;
    Rigidbody2D* _builtWith = nullptr;
    Vec2 _reactionForce{};
    float _reactionTorque = 0;
    bool _broken = false;
};

} // namespace lw
