/*
 * Ties a skeleton, its animation state and its mesh to a component's life. Awake initialises from
 * the asset path, and each Update steps the animation and rebuilds. A rebuild runs in a fixed
 * order: the animation poses the bones, the world matrices follow, the mesh is built from them,
 * and MeshChanged lets the derived class pass it on.
 */
#include "engine/skeleton/SkeletonBehaviour.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/SkeletonAtlas.h"

namespace lw {

template <class Base> void SkeletonBehaviour<Base>::Reflect(Reflector& r) {
    Base::Reflect(r);
    r.Field("skeletonDataAsset", skeletonDataAsset);
    r.Field("animationName", animationName);
    r.Field("loop", loop);
    r.Field("timeScale", timeScale);
    r.Field("initialFlipX", initialFlipX);
    r.Field("unscaledTime", unscaledTime);
}

template <class Base> void SkeletonBehaviour<Base>::Initialize(bool overwrite) {
    if (_skeleton && !overwrite) return;
    if (skeletonDataAsset.empty()) return;
    auto data = SkeletonData::Load(skeletonDataAsset);
    if (!data) return;
    // An atlas that fails to load is passed on as null, and the skeleton then uses the sizes from
    // its own data.
    Initialize(data, data->AtlasName().empty() ? nullptr : SkeletonAtlas::Load(data->AtlasName()));
}

template <class Base>
void SkeletonBehaviour<Base>::Initialize(std::shared_ptr<const SkeletonData> data,
                                         std::shared_ptr<const SkeletonAtlas> atlas) {
    if (!data) return;
    // The new skeleton may use another atlas, so AtlasTexture has to fetch again.
    _texture.reset();
    _skeleton = std::make_unique<Skeleton>(data, std::move(atlas));
    _state = std::make_unique<AnimationState>(data);
    _skeleton->SetFlipX(initialFlipX);
    if (!animationName.empty()) _state->SetAnimation(0, animationName, loop);
    Rebuild();
}

template <class Base> std::shared_ptr<Texture2D> SkeletonBehaviour<Base>::AtlasTexture() {
    // Fetched on first use and then kept; while there is none, each call tries again.
    if (!_texture && _skeleton && _skeleton->Atlas())
        if (auto atlas = SpriteAtlas::Load(_skeleton->Data().AtlasName())) _texture = atlas->GetTexture();
    return _texture;
}

template <class Base> float SkeletonBehaviour<Base>::AnimationDuration(const std::string& name) const {
    return _skeleton ? _skeleton->Data().AnimationDuration(name) : 0.0f;
}

template <class Base> void SkeletonBehaviour<Base>::SetFlipX(bool flip) {
    // Stored even without a skeleton, so a later Initialize applies it.
    initialFlipX = flip;
    if (!_skeleton) return;
    _skeleton->SetFlipX(flip);
    // The flip enters through the root matrix, so matrices and mesh are redone at once, while the
    // bones keep their current pose and no time passes.
    _skeleton->UpdateWorldTransform();
    _skeleton->BuildMesh(_mesh);
    MeshChanged();
}

template <class Base> void SkeletonBehaviour<Base>::Awake() {
    Initialize(false);
}

template <class Base> void SkeletonBehaviour<Base>::Update() {
    Step(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

template <class Base> void SkeletonBehaviour<Base>::Step(float dt) {
    if (!_skeleton) return;
    _state->Update(dt * timeScale);
    // A handler may have re-initialised the skeleton; the new one is posed below all the same.
    if (!_skeleton) return;
    Rebuild();
}

template <class Base> void SkeletonBehaviour<Base>::Rebuild() {
    _state->Apply(*_skeleton);
    _skeleton->UpdateWorldTransform();
    _skeleton->BuildMesh(_mesh);
    MeshChanged();
}

// The member templates are defined in this source file alone, so each base class in use needs its
// instantiation here and a matching extern line in the header.
template class SkeletonBehaviour<Component>;
template class SkeletonBehaviour<Graphic>;

} // namespace lw
