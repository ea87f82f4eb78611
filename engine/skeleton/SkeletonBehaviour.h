#pragma once
// SkeletonBehaviour: what the world and UI skeleton components share: the skeleton data by resource path,
// the posed Skeleton, its AnimationState, and the CPU mesh rebuilt every frame after the animation step.
// Scene fields: skeletonDataAsset ("skeletons/creature"), animationName and loop (set when the skeleton is
// initialised), timeScale (playback speed factor), initialFlipX, unscaledTime (advance on real time).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace lw {

class SkeletonBehaviour : public Component {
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
    /// The posed mesh in the object's local space, as of the last step.
    const SkeletonMesh& Mesh() const { return _mesh; }

    std::string skeletonDataAsset;
    std::string animationName;
    bool loop = false;
    float timeScale = 1;
    bool initialFlipX = false;
    bool unscaledTime = false;

    void Awake() override;
    void Update() override;

protected:
    /// The tint applied on top of the skeleton's own colour (the UI variant's colour).
    virtual Color Tint() const { return Color::White(); }

private:
    void Rebuild();

    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    SkeletonMesh _mesh;
};

} // namespace lw
