#include "engine/render/Renderer.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayers.h"

namespace lw {

std::shared_ptr<Material> SharedMaterialFor(const std::string& shaderName) {
    // Looked up by every renderer's first draw: the key is built in a kept buffer, not a new string.
    thread_local std::string key;
    key.assign("material:").append(shaderName);
    return Resources::Cached<Material>(key, [&] { return Material::Create(shaderName); });
}

std::shared_ptr<Material> SharedMaterialFor(const std::string& shaderName, const std::shared_ptr<Texture>& texture) {
    if (!texture) return SharedMaterialFor(shaderName);
    // Keyed by the texture's address; the entry holds the texture, so the address stays unique while cached.
    std::string key = "material:" + shaderName + "@" + std::to_string(reinterpret_cast<uintptr_t>(texture.get()));
    return Resources::Cached<Material>(key, [&]() -> std::shared_ptr<Material> {
        auto m = Material::Create(shaderName);
        if (m) m->SetMainTexture(texture);
        return m;
    });
}

const std::shared_ptr<Material>& Renderer::SharedMaterial() const {
    static const std::shared_ptr<Material> NONE;
    return _materials.empty() ? NONE : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _instance.reset();
    _materialName.clear();
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials.front() = std::move(material);
}

Material* Renderer::GetMaterial() {
    if (!_instance) {
        auto& shared = SharedMaterial();
        if (!shared) return nullptr;
        _instance = shared->Clone();
        _materials.front() = _instance;
    }
    return _instance.get();
}

void Renderer::SetSortingLayerName(std::string name) {
    _sortingLayerName = std::move(name);
    _sortingLayer = SortingLayers::Order(_sortingLayerName);
}

const Material* Renderer::DrawMaterial(const char* defaultShader) {
    if (_materials.empty() || !_materials.front()) {
        auto m = SharedMaterialFor(_shaderName.empty() ? defaultShader : _shaderName);
        // A missing shader (already logged) draws with the default one rather than not at all, and is not
        // looked up again every frame.
        if (!m && !_shaderName.empty()) m = SharedMaterialFor(defaultShader);
        if (!m) return nullptr;
        std::string keep = _materialName;
        SetSharedMaterial(m);
        _materialName = keep;
    }
    return _materials.front().get();
}

void Renderer::Reflect(Reflector& r) {
    r.Field("sortingLayerName", _sortingLayerName);
    r.Field("sortingOrder", sortingOrder);
    r.Field("shader", _shaderName);
    std::string material = _materialName;
    r.Field("material", material);
    if (r.IsReading()) {
        _sortingLayer = SortingLayers::Order(_sortingLayerName);
        if (material != _materialName) {
            if (auto m = material.empty() ? nullptr : Material::Load(material)) SetSharedMaterial(m);
            _materialName = material;
        }
        // Room for the material bound on first draw (a burst first shown mid-level), made here at load.
        if (_materials.capacity() == 0) _materials.reserve(1);
    }
}

void Renderer::Awake() {
    _sortingLayer = SortingLayers::Order(_sortingLayerName);
}

void Renderer::OnEnable() {
    if (Engine::Exists()) Engine::Get().System<RenderSystem>().AddRenderer(*this);
}

void Renderer::OnDisable() {
    if (Engine::Exists())
        if (auto* rs = Engine::Get().FindSystem<RenderSystem>()) rs->RemoveRenderer(*this);
}

} // namespace lw
