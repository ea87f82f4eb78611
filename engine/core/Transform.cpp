/*
 * Keeps a tree of local positions, rotations and scales and works out world values when they are
 * read. A setter stores its local value and calls MarkDirty, which flags the whole subtree and
 * renews its versions. The next read rebuilds what it needs, asking the parent first, so changes
 * flow down as flags and values are pulled up through the ancestors. SetParent relinks the tree
 * and can rewrite the local values to hold the world pose.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Object.h"

namespace lw {

// One counter serves all transforms, so a new version is larger than any handed out before,
// whichever transform got it.
static uint64_t NextVersion() {
    static uint64_t counter = 0;
    return ++counter;
}

// Does not stop at a transform that is already dirty: its descendants still need new versions, or
// a watcher comparing Version would miss this change.
void Transform::MarkDirty() {
    _dirty = true;
    _positionDirty = true;
    _inverseDirty = true;
    _version = NextVersion();
    for (Transform* c : _children) c->MarkDirty();
}

uint64_t Transform::Version() const { return _version; }

void Transform::SetLocalPosition(Vec3 p) {
    // An equal position on a clean transform changes nothing, so the subtree keeps its matrices
    // and versions.
    if (p == _localPosition && !_dirty) return;
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Vec3 e) {
    _localRotation = e;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    _localScale = s;
    MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
    if (_dirty) {
        Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
        // The parent's call cleans the ancestors first, so a clean transform never sits under a
        // dirty one after a read.
        _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
        _dirty = false;
    }
    return _localToWorld;
}

const Mat4& Transform::WorldToLocal() const {
    const Mat4& m = LocalToWorld();
    if (_inverseDirty) {
        _worldToLocal = m.Inverse();
        _inverseDirty = false;
    }
    return _worldToLocal;
}

Vec3 Transform::Position() const {
    if (!_dirty) return {_localToWorld.At(0, 3), _localToWorld.At(1, 3), _localToWorld.At(2, 3)};
    if (_positionDirty) {
        // Only the translation column of the world matrix, worked out as the full product does: the local
        // matrix's last column is (position, 1) (plus zero, as the product's sums start from zero), and the
        // parent's rows are summed over it in the same order. The same value to the bit, without the local
        // rotation's sines and cosines and the other twelve entries.
        const Vec3 t{0.0f + _localPosition.x, 0.0f + _localPosition.y, 0.0f + _localPosition.z};
        if (_parent) {
            const Mat4& p = _parent->LocalToWorld();
            auto row = [&](int r) {
                float s = 0;
                s += p.At(r, 0) * t.x;
                s += p.At(r, 1) * t.y;
                s += p.At(r, 2) * t.z;
                s += p.At(r, 3) * 1.0f;
                return s;
            };
            _position = {row(0), row(1), row(2)};
        } else {
            _position = t;
        }
        // _dirty stays set, because the matrix itself was not built; LocalToWorld still has to do
        // that.
        _positionDirty = false;
    }
    return _position;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}

Vec3 Transform::Rotation() const {
    Vec3 r = _localRotation;
    for (Transform* p = _parent; p; p = p->_parent) r += p->_localRotation;
    return r;
}

void Transform::SetRotation(Vec3 e) {
    Vec3 parentRot = _parent ? _parent->Rotation() : Vec3{};
    // Undoes the per-axis sum in Rotation: a world angle of 90 under a parent at 30 is stored as
    // 60.
    SetLocalRotation(e - parentRot);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s = Vec3::Scale(s, p->_localScale);
    return s;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    ++Object::s_hierarchyChanges;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Refuse cycles: a transform cannot become a child of its own descendant.
    for (Transform* p = parent; p; p = p->_parent)
        if (p == this) return;
    bool wasActive = _object.ActiveInHierarchy();
    // World values must be read before detaching, as they are computed through the old parent
    // chain.
    Vec3 worldPos = Position();
    Vec3 worldRot = Rotation();
    Vec3 worldScale = LossyScale();
    DetachFromParent();
    _parent = parent;
    ++Object::s_hierarchyChanges;
    if (parent) parent->_children.push_back(this);
    if (worldPositionStays) {
        // The fields are written directly so that the single MarkDirty below covers all three.
        // Without worldPositionStays the local values stay and the object moves with its new
        // parent.
        _localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        Vec3 pr = parent ? parent->Rotation() : Vec3{};
        _localRotation = worldRot - pr;
        Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // A world scale of 6 under a parent scale of 2 becomes 3; a zero parent scale keeps the
        // world value instead of dividing by zero.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    MarkDirty();
    _object.PropagateActivity(wasActive);
}

size_t Transform::SiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after removal: moving A to 1 in A, B, C gives B, A, C, and a
    // large index means last.
    index = std::min(index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->_parent)
        if (p == &other) return true;
    return false;
}

// Each part matches direct children, first match wins, with no going back to try a namesake. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->GetObject().Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

} // namespace lw
