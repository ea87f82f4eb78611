#include "engine/skeleton/SkeletonBehaviour.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/skeleton/SkeletonAtlas.h"

namespace lw {

void SkeletonBehaviour::Reflect(Reflector& r) {
    r.Field("skeletonDataAsset", skeletonDataAsset);
    r.Field("animationName", animationName);
    r.Field("loop", loop);
    r.Field("timeScale", timeScale);
    r.Field("initialFlipX", initialFlipX);
    r.Field("unscaledTime", unscaledTime);
}

void SkeletonBehaviour::Initialize(bool overwrite) {
    if (_skeleton && !overwrite) return;
    if (skeletonDataAsset.empty()) return;
    auto data = SkeletonData::Load(skeletonDataAsset);
    if (!data) return;
    Initialize(data, data->AtlasName().empty() ? nullptr : SkeletonAtlas::Load(data->AtlasName()));
}

void SkeletonBehaviour::Initialize(std::shared_ptr<const SkeletonData> data,
                                   std::shared_ptr<const SkeletonAtlas> atlas) {
    if (!data) return;
    _skeleton = std::make_unique<Skeleton>(data, std::move(atlas));
    _state = std::make_unique<AnimationState>(data);
    _skeleton->SetFlipX(initialFlipX);
    if (!animationName.empty()) _state->SetAnimation(0, animationName, loop);
    Rebuild();
}

float SkeletonBehaviour::AnimationDuration(const std::string& name) const {
    return _skeleton ? _skeleton->Data().AnimationDuration(name) : 0.0f;
}

void SkeletonBehaviour::SetFlipX(bool flip) {
    initialFlipX = flip;
    if (!_skeleton) return;
    _skeleton->SetFlipX(flip);
    _skeleton->UpdateWorldTransform();
    _skeleton->BuildMesh(_mesh);
}

void SkeletonBehaviour::Awake() {
    Initialize(false);
}

void SkeletonBehaviour::Update() {
    Step(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void SkeletonBehaviour::Step(float dt) {
    if (!_skeleton) return;
    _state->Update(dt * timeScale);
    // A handler may have re-initialised or cleared the skeleton.
    if (!_skeleton) return;
    Rebuild();
}

void SkeletonBehaviour::Rebuild() {
    _state->Apply(*_skeleton);
    Color own = _skeleton->color;
    _skeleton->color = own * Tint();
    _skeleton->UpdateWorldTransform();
    _skeleton->BuildMesh(_mesh);
    _skeleton->color = own;
}

} // namespace lw
