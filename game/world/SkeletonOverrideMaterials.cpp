/*
 * Swaps materials in the mesh renderer's list after the skeleton's own update. OnEnable finds the
 * renderer, and LateUpdate asks OverrideFor about each material in the list every frame.
 * OverrideFor answers from the _made cache when it can; otherwise it searches the entries by name,
 * makes the replacement and remembers the result. Reset fills in a starting entry for the editor.
 */
#include "game/world/SkeletonOverrideMaterials.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace lw {

LW_REGISTER_COMPONENT(SkeletonOverrideMaterials);

void SkeletonOverrideMaterials::AtlasMaterialOverride::Reflect(Reflector& r) {
    r.Field("OriginalMaterials", OriginalMaterials);
    r.Field("OverrideMaterials", OverrideMaterials);
}

void SkeletonOverrideMaterials::Reflect(Reflector& r) {
    r.Field("_skeletonRenderer", _skeletonRenderer);
    r.Field("_atlasOverrides", _atlasOverrides);
}

void SkeletonOverrideMaterials::Reset() {
    _atlasOverrides.clear();
    if (!_skeletonRenderer) _skeletonRenderer = GetComponent<SkeletonAnimation>();
    AtlasMaterialOverride entry;
    // An unnamed material is listed by its shader's name, the same fallback that OverrideFor
    // matches on.
    if (auto* renderer = GetComponent<MeshRenderer>())
        for (auto& m : renderer->SharedMaterials())
            if (m)
                entry.OriginalMaterials.push_back(m->name.empty() && m->GetShader() ? m->GetShader()->Name() : m->name);
    if (entry.OriginalMaterials.empty()) entry.OriginalMaterials.push_back("Sprites/Default");
    // Keeps both lists the same length; an empty override means no swap until it is filled in.
    entry.OverrideMaterials.resize(entry.OriginalMaterials.size());
    _atlasOverrides.push_back(std::move(entry));
}

void SkeletonOverrideMaterials::OnEnable() {
    _renderer = GetComponent<MeshRenderer>();
}

std::shared_ptr<Material> SkeletonOverrideMaterials::OverrideFor(const std::shared_ptr<Material>& original) {
    // The cache holds shared pointers, so a cached material stays alive and its address cannot
    // pass to another one. A null second member records that there is no replacement.
    for (auto& [from, to] : _made) {
        if (from == original) return to;
        if (to == original) return nullptr; // already swapped
    }
    const std::string shaderName = original->GetShader() ? original->GetShader()->Name() : "";
    for (auto& entry : _atlasOverrides)
        for (size_t j = 0; j < entry.OriginalMaterials.size() && j < entry.OverrideMaterials.size(); ++j) {
            const std::string& name = entry.OriginalMaterials[j];
            if (name.empty() || entry.OverrideMaterials[j].empty()) continue;
            // A slot matches on the material's name; the shader's name counts only when the
            // material has none.
            if (name != original->name && (!original->name.empty() || name != shaderName)) continue;
            const std::string& overrideName = entry.OverrideMaterials[j];
            std::shared_ptr<Material> made;
            // A material asset wins over a shader of the same name; the shader is tried only when
            // no asset was loaded.
            if (!Resources::FindFile("materials/" + overrideName, {".json"}).empty())
                made = Material::Load(overrideName);
            if (!made) {
                if (auto shader = Shader::Find(entry.OverrideMaterials[j])) {
                    made = std::make_shared<Material>(shader);
                    made->SetMainTexture(original->MainTexture());
                }
            }
            // The first matching slot decides, and its result is kept even when null. Later edits
            // to the entries therefore do not affect a material already seen.
            _made.emplace_back(original, made);
            return made;
        }
    // Remembering the miss saves searching every entry again each frame.
    _made.emplace_back(original, nullptr);
    return nullptr;
}

void SkeletonOverrideMaterials::LateUpdate() {
    if (!_renderer || !_skeletonRenderer || !_skeletonRenderer->IsValid()) return;
    auto& materials = _renderer->SharedMaterials();
    for (auto& m : materials)
        if (m)
            if (auto replacement = OverrideFor(m)) m = replacement;
}

} // namespace lw
