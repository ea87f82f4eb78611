#pragma once
// SkeletonOverrideMaterials: draws a skeleton with other materials than its atlas's own, e.g. a robot in the
// foreground as a dark silhouette. One entry per atlas of the skeleton: OriginalMaterials[j] is replaced by
// OverrideMaterials[j] in the renderer's materials just before the skeleton is drawn. A name is a material
// asset (materials/<name>.json) or a shader name; a shader name as original matches any material of that
// shader, and as override gives that shader with the replaced material's texture.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lw {

class Material;
class MeshRenderer;
class SkeletonAnimation;

class SkeletonOverrideMaterials final : public Component {
    LW_COMPONENT(SkeletonOverrideMaterials)
public:
    struct AtlasMaterialOverride {
        std::vector<std::string> OriginalMaterials;
        std::vector<std::string> OverrideMaterials;
        void Reflect(Reflector& r);
    };

    Ref<SkeletonAnimation> _skeletonRenderer;
    std::vector<AtlasMaterialOverride> _atlasOverrides;

    void Reflect(Reflector& r) override;
    /// What the editor's reset does: one entry for the skeleton's atlas with its material as original and an
    /// empty override to fill in.
    void Reset();
    void OnEnable() override;
    /// The skeleton rebuilds its mesh (and may set its material) in its frame update; the swap runs after.
    void LateUpdate() override;

private:
    std::shared_ptr<Material> OverrideFor(const std::shared_ptr<Material>& original);

    MeshRenderer* _renderer = nullptr;
    /// Materials made for overrides, by the material they replace, so each swap is made once.
    std::vector<std::pair<std::shared_ptr<Material>, std::shared_ptr<Material>>> _made;
};

} // namespace lw
