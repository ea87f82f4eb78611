#pragma once
// Renderer: base of every component that draws in world space (sprites, meshes, particles, trails, text).
// Holds the shared materials, the sorting layer and order, and an optional property block. Cameras draw
// the enabled renderers on active objects whose layer is in their culling mask.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace lw {

class DrawList;
class Camera;

class Renderer : public Component {
public:
    /// The first shared material (null when none is set).
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    std::vector<std::shared_ptr<Material>>& SharedMaterials() { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { _materials = std::move(materials); }
    /// This renderer's own copy of its first material, made on first use (changes affect only it).
    Material* GetMaterial();

    const std::string& SortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name);
    int SortingLayerOrder() const { return _sortingLayer; }
    int sortingOrder = 0;

    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }

    /// Appends this renderer's geometry to the camera's list.
    virtual void Collect(DrawList& list, const Camera& camera) = 0;

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The material drawn with: the shared one, or a shared default by shader name when none is set.
    const Material* DrawMaterial(const char* defaultShader);

    std::vector<std::shared_ptr<Material>> _materials;
    std::shared_ptr<Material> _instance;
    MaterialPropertyBlock _block;
    std::string _sortingLayerName = "Default";
    int _sortingLayer = 1;
    /// Scene data: a shader name; renderers naming the same shader share one material.
    std::string _shaderName;
    /// Scene data: a material asset (materials/<name>.json), shared by the renderers that name it.
    std::string _materialName;
};

/// A material shared by everything that asks for the same shader by name (so they batch together).
std::shared_ptr<Material> SharedMaterialFor(const std::string& shaderName);
/// A material shared by everything that draws the same texture with the same shader: give it to the
/// MeshRenderers of a skeleton or any dynamic mesh on an atlas (its _MainTex is the texture).
std::shared_ptr<Material> SharedMaterialFor(const std::string& shaderName, const std::shared_ptr<Texture>& texture);

} // namespace lw
