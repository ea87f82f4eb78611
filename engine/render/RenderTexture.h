#pragma once
// RenderTexture: a texture cameras and blits draw into (a GL framebuffer with a colour texture and an
// optional depth buffer). Temporary ones come from a pool: GetTemporary hands out a free texture of the
// same description or makes one, ReleaseTemporary gives it back, and textures unused for a few frames are
// freed at the end of the frame.

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace lw {

enum class RenderTextureFormat { Default, DefaultHDR };

struct RenderTextureDesc {
    int width = 256;
    int height = 256;
    /// 0 for none, 16 or 24 bits.
    int depthBits = 0;
    RenderTextureFormat format = RenderTextureFormat::Default;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Clamp;
    bool operator==(const RenderTextureDesc&) const = default;
};

class RenderTexture final : public Texture {
public:
    static std::shared_ptr<RenderTexture> Create(const RenderTextureDesc& desc);
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 0,
                                                 RenderTextureFormat format = RenderTextureFormat::Default);

    const RenderTextureDesc& Desc() const { return _desc; }
    int DepthBits() const { return _desc.depthBits; }
    RenderTextureFormat Format() const { return _desc.format; }
    /// The framebuffer, (re)made on demand in the current context.
    uint32_t Framebuffer();
    /// Reads the colour pixels, top row first (tests, screenshots of offscreen renders).
    class Bitmap ReadPixels();

    /// A pooled texture; give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDesc& desc);
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                                       FilterMode filter = FilterMode::Bilinear);
    /// Returns a temporary to the pool (null and non-pooled textures are ignored).
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    /// Frees pooled textures that no one took for a few frames; the renderer calls it once per frame.
    static void EndFrame();
    /// Number of pooled textures (in use or free).
    static size_t PoolSize();
    static size_t PoolInUse();
    static void ClearPool();

    /// The target being drawn into (null: the window's framebuffer).
    static RenderTexture* Active() { return _active; }
    /// Binds a target (null: the window) and sets the viewport to all of it.
    static void SetActive(RenderTexture* target);
    /// How many times a different framebuffer was bound, since the start.
    static uint64_t Switches() { return _switches; }

    RenderTexture() = default;
    ~RenderTexture() override;

private:
    void Allocate();
    void ReleaseFramebuffer();

    RenderTextureDesc _desc;
    uint32_t _framebuffer = 0;
    uint32_t _depth = 0;
    uint64_t _fbGeneration = 0;
    static inline RenderTexture* _active = nullptr;
    static inline uint32_t _boundFramebuffer = 0;
    static inline uint64_t _switches = 0;
};

} // namespace lw
