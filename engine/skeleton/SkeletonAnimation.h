#pragma once
// SkeletonAnimation: a skeleton placed in the world. Its mesh goes to a MeshFilter on the same object (added
// when missing) and is drawn by the object's MeshRenderer (added when missing) with the atlas page's texture,
// in the object's local space (one skeleton unit is one world unit). Sorting layer and order are the
// renderer's.

#include "engine/skeleton/SkeletonBehaviour.h"

namespace lw {

class MeshFilter;
class MeshRenderer;

class SkeletonAnimation final : public SkeletonBehaviour<Component> {
    LW_COMPONENT(SkeletonAnimation)
public:
    void Awake() override;

protected:
    void MeshChanged() override;

private:
    MeshFilter* _filter = nullptr;
    MeshRenderer* _renderer = nullptr;
    std::vector<Vec3> _positions;
};

} // namespace lw
