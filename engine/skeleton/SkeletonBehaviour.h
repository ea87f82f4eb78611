#pragma once
// SkeletonBehaviour: what the world and UI skeleton components share, over their component base (a plain
// component for SkeletonAnimation, a UI graphic for SkeletonGraphic): the skeleton data by resource path, the
// posed Skeleton, its AnimationState, and the CPU mesh rebuilt every frame after the animation step.
// Scene fields: skeletonDataAsset ("skeletons/creature"), animationName and loop (set when the skeleton is
// initialised), timeScale (playback speed factor), initialFlipX, unscaledTime (advance on real time).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonMesh.h"
#include "engine/ui/Graphic.h"

namespace lw {

class Texture2D;

template <class Base> class SkeletonBehaviour : public Base {
public:
    void Reflect(Reflector& r) override;

    /// Builds the skeleton and its animation state from skeletonDataAsset. An initialised skeleton is kept
    /// unless overwrite; without data (missing or malformed file) it stays invalid and every call is harmless.
    void Initialize(bool overwrite = false);
    /// Uses already loaded data (and an optional atlas) instead of the resource path.
    void Initialize(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const SkeletonAtlas> atlas = nullptr);
    bool IsValid() const { return _skeleton != nullptr; }

    Skeleton* GetSkeleton() { return _skeleton.get(); }
    AnimationState* State() { return _state.get(); }
    const SkeletonData* Data() const { return _skeleton ? &_skeleton->Data() : nullptr; }
    /// Duration of the animation named exactly name; 0 when there is none or no skeleton.
    float AnimationDuration(const std::string& name) const;

    bool FlipX() const { return _skeleton ? _skeleton->FlipX() : initialFlipX; }
    void SetFlipX(bool flip);

    /// Advances the animation by dt seconds (before timeScale) and rebuilds the pose and the mesh.
    void Step(float dt);
    /// The posed mesh in skeleton units, as of the last step.
    const SkeletonMesh& Mesh() const { return _mesh; }
    /// The atlas page as a texture (shared with the atlas's sprites); null without an atlas.
    std::shared_ptr<Texture2D> AtlasTexture();

    std::string skeletonDataAsset;
    std::string animationName;
    bool loop = false;
    float timeScale = 1;
    bool initialFlipX = false;
    bool unscaledTime = false;

    void Awake() override;
    void Update() override;

protected:
    /// Called after every rebuild of the mesh.
    virtual void MeshChanged() {}

private:
    void Rebuild();

    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    SkeletonMesh _mesh;
    std::shared_ptr<Texture2D> _texture;
};

extern template class SkeletonBehaviour<Component>;
extern template class SkeletonBehaviour<Graphic>;

} // namespace lw
