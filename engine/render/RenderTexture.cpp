/*
 * Makes GL framebuffers with a colour texture and optional depth buffer, binds them as the drawing
 * target, reads them back and lends them out from a shared pool. GL ids are stamped with the
 * context generation they were made in, so Framebuffer() rebuilds them once the context has been
 * replaced. Allocate and ReadPixels bind their own framebuffer, then call SetActive(_active) to
 * put the current target back. The active target, the bound id and the pool are static state
 * shared by all render textures.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"

namespace lw {

namespace {

struct PoolEntry {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
    int idleFrames = 0;
};

std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}

// Frames a free pooled texture may wait for a taker before it is freed.
constexpr int POOL_IDLE_FRAMES = 4;

} // namespace

// Sizes are raised to at least 1 and stored that way in the description, so 0x64 becomes 1x64.
// Without a GL context the object is still returned, and Framebuffer() tries again later.
std::shared_ptr<RenderTexture> RenderTexture::Create(const RenderTextureDesc& desc) {
    auto rt = std::make_shared<RenderTexture>();
    rt->_desc = desc;
    rt->_desc.width = std::max(1, desc.width);
    rt->_desc.height = std::max(1, desc.height);
    rt->_width = rt->_desc.width;
    rt->_height = rt->_desc.height;
    rt->_filter = desc.filter;
    rt->_wrap = desc.wrap;
    rt->Allocate();
    return rt;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits, RenderTextureFormat format) {
    RenderTextureDesc d;
    d.width = width;
    d.height = height;
    d.depthBits = depthBits;
    d.format = format;
    return Create(d);
}

RenderTexture::~RenderTexture() {
    // _active is a raw pointer; left set, the next SetActive(_active) would call into a destroyed
    // object.
    if (_active == this) _active = nullptr;
    ReleaseFramebuffer();
}

void RenderTexture::ReleaseFramebuffer() {
    // An id from an earlier context may name another object in this one, so only ids of the
    // current generation are deleted.
    if (gl::Available() && _fbGeneration == gl::Generation()) {
        if (_framebuffer) gl::DeleteFramebuffers(1, &_framebuffer);
        if (_depth) gl::DeleteRenderbuffers(1, &_depth);
    }
    _framebuffer = 0;
    _depth = 0;
}

void RenderTexture::Allocate() {
    if (!gl::Available()) return;
    ReleaseFramebuffer();
    ReleaseHandle();
    gl::GenTextures(1, &_handle);
    _generation = gl::Generation();
    gl::BindTexture(GL_TEXTURE_2D, _handle);
    if (_desc.format == RenderTextureFormat::DefaultHDR)
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, _width, _height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    else
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling();

    gl::GenFramebuffers(1, &_framebuffer);
    _fbGeneration = gl::Generation();
    gl::BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    _boundFramebuffer = _framebuffer;
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _handle, 0);
    if (_desc.depthBits > 0) {
        gl::GenRenderbuffers(1, &_depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, _depth);
        // A request above 16 bits gets 24, so 32 also gives 24.
        gl::RenderbufferStorage(GL_RENDERBUFFER, _desc.depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                _width, _height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("[RenderTexture::Allocate] Framebuffer {0}x{1} is incomplete", _width, _height);
    // Start transparent black rather than with whatever the driver left in the memory.
    gl::ClearColor(0, 0, 0, 0);
    gl::Clear(GL_COLOR_BUFFER_BIT | (_depth ? GL_DEPTH_BUFFER_BIT : 0));
    // When SetActive itself led here, _active is already this texture; the nested call finds the
    // framebuffer made and does not allocate again.
    SetActive(_active);
}

uint32_t RenderTexture::Framebuffer() {
    if (_fbGeneration != gl::Generation() || !_framebuffer) Allocate();
    return _framebuffer;
}

Bitmap RenderTexture::ReadPixels() {
    Bitmap img(_width, _height);
    if (!gl::Available()) return img;
    gl::BindFramebuffer(GL_FRAMEBUFFER, Framebuffer());
    _boundFramebuffer = _framebuffer;
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels().data());
    // GL delivers the bottom row first.
    img.FlipVertically();
    SetActive(_active);
    return img;
}

void RenderTexture::SetActive(RenderTexture* target) {
    _active = target;
    if (!gl::Available()) return;
    uint32_t fb = target ? target->Framebuffer() : 0;
    // Only a change of framebuffer is counted, yet the bind and viewport below are issued either
    // way, so the viewport follows a resized window.
    if (fb != _boundFramebuffer) ++_switches;
    _boundFramebuffer = fb;
    if (target) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, fb);
        gl::Viewport(0, 0, target->Width(), target->Height());
    } else {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (Window* w = Window::Current()) gl::Viewport(0, 0, w->Width(), w->Height());
    }
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDesc& desc) {
    // The renderer's end of frame frees idle temporaries, so make sure there is one.
    if (Engine::Exists()) Engine::Get().System<RenderSystem>();
    // A reused texture keeps whatever was last drawn into it; only a new one starts cleared, so
    // the taker must clear or cover it.
    for (auto& e : Pool())
        if (!e.inUse && e.texture->Desc() == desc) {
            e.inUse = true;
            e.idleFrames = 0;
            return e.texture;
        }
    PoolEntry e;
    e.texture = Create(desc);
    e.inUse = true;
    Pool().push_back(e);
    return e.texture;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format, FilterMode filter) {
    RenderTextureDesc d;
    // Clamped before the lookup, as Create does, so a 0x0 request matches the 1x1 description kept
    // in the pool.
    d.width = std::max(1, width);
    d.height = std::max(1, height);
    d.depthBits = depthBits;
    d.format = format;
    d.filter = filter;
    return GetTemporary(d);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    for (auto& e : Pool())
        if (e.texture == texture) {
            e.inUse = false;
            e.idleFrames = 0;
            return;
        }
}

void RenderTexture::EndFrame() {
    auto& pool = Pool();
    for (size_t i = 0; i < pool.size();) {
        // Release sets the count to 0, so with a limit of 4 the entry survives four calls and is
        // erased on the fifth. After an erase i stays put, since the next entry has moved into its
        // place.
        if (!pool[i].inUse && ++pool[i].idleFrames > POOL_IDLE_FRAMES) {
            pool.erase(pool.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

size_t RenderTexture::PoolSize() {
    return Pool().size();
}
size_t RenderTexture::PoolInUse() {
    size_t n = 0;
    for (auto& e : Pool())
        n += e.inUse;
    return n;
}
void RenderTexture::ClearPool() {
    // Textures in use leave the pool too; their holders keep them alive, and a later
    // ReleaseTemporary finds no entry and does nothing.
    Pool().clear();
}

} // namespace lw
