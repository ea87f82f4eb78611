#pragma once
// Transform: position, rotation (Euler degrees, z is the 2D angle) and scale of an object, relative to its parent.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace lw {

class Object;

class Transform final {
public:
    explicit Transform(Object& owner) : _object(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return _object; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p);
    Vec3 LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Vec3 eulerDegrees);
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s);

    /// World position.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    /// World rotation in Euler degrees; exact for rotations about z (the 2D case), summed per axis otherwise.
    Vec3 Rotation() const;
    void SetRotation(Vec3 eulerDegrees);
    /// The 2D angle in world space (degrees).
    float RotationZ() const { return Rotation().z; }
    /// World scale, ignoring rotation skew.
    Vec3 LossyScale() const;

    const Mat4& LocalToWorld() const;
    /// The inverse of LocalToWorld, kept until the transform or a parent changes.
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }
    Vec3 TransformDirection(Vec3 local) const { return LocalToWorld().MultiplyVector(local).Normalized(); }
    Vec3 Right() const { return TransformDirection({1, 0, 0}); }
    Vec3 Up() const { return TransformDirection({0, 1, 0}); }

    Transform* Parent() const { return _parent; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t i) const { return i < _children.size() ? _children[i] : nullptr; }
    const std::vector<Transform*>& Children() const { return _children; }
    /// Room for this many children without growing (for a parent that gains children during play).
    void ReserveChildren(size_t count) { _children.reserve(count); }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsChildOf(const Transform& other) const;
    /// Finds a descendant by a "/"-separated path of names.
    Transform* Find(std::string_view path) const;
    Transform* Root();

    /// Increases whenever this transform or an ancestor moves; physics uses it to notice code moves.
    uint64_t Version() const;

private:
    friend class Object;
    friend class Engine;
    void MarkDirty();
    void DetachFromParent();

    Object& _object;
    Vec3 _localPosition{};
    Vec3 _localRotation{};
    Vec3 _localScale{1, 1, 1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable Mat4 _localToWorld;
    mutable Mat4 _worldToLocal;
    mutable bool _dirty = true;
    /// The world position alone, for the many callers that need no more of the matrix.
    mutable Vec3 _position{};
    mutable bool _positionDirty = true;
    mutable bool _inverseDirty = true;
    uint64_t _version = 0;
};

} // namespace lw
