#pragma once
// Graphics: full-screen blits. Blit(source, destination, material) draws a quad over all of destination
// (null: the window) with the material, its _MainTex set to source; the material's blend state applies, so
// a multiply material composites over what is there. Without a material it copies.

#include <memory>

#include "engine/core/Math.h"

namespace lw {

class Material;
class RenderTexture;
class Texture;

class Graphics final {
public:
    static void Blit(const Texture* source, RenderTexture* destination, const Material* material = nullptr);
    static void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                     const Material* material = nullptr) {
        Blit(source.get(), destination.get(), material);
    }
    /// The plain copy material ("Hidden/BlitCopy").
    static const Material* CopyMaterial();
    /// Clears the bound target.
    static void Clear(bool color, bool depth, Color background);
};

} // namespace lw
