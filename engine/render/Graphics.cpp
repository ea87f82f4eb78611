/*
 * Draws full-screen quads and clears the bound target, doing nothing while no GL context is
 * loaded. Blit switches to the destination, draws through the render system's scratch list and
 * then puts the previous target and viewport back. Without a render system it uses a draw list and
 * statistics of its own, so it also works outside a running engine.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace lw {

const Material* Graphics::CopyMaterial() {
    // Created on first use and kept for the whole run; if creation fails, the next call tries
    // again.
    static std::shared_ptr<Material> copy;
    if (!copy) copy = Material::Create("Hidden/BlitCopy");
    return copy.get();
}

void Graphics::Clear(bool color, bool depth, Color bg) {
    if (!gl::Available()) return;
    GLbitfield bits = 0;
    if (color) {
        // glClear obeys the write masks, so a mask left off by an earlier draw would keep the old
        // contents. The masks stay on afterwards.
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::ClearColor(bg.r, bg.g, bg.b, bg.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        gl::DepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) gl::Clear(bits);
}

void Graphics::Blit(const Texture* source, RenderTexture* destination, const Material* material) {
    if (!gl::Available()) return;
    if (!material) material = CopyMaterial();
    if (!material) return;
    RenderTexture* previous = RenderTexture::Active();
    // Read before the target changes and restored last, so a caller's own viewport, for instance a
    // part of the window, survives the blit.
    GLint viewport[4];
    gl::GetIntegerv(GL_VIEWPORT, viewport);
    // A leftover scissor rectangle would cut the quad off. The test is not switched on again here,
    // so callers that need it must enable it themselves.
    gl::Disable(GL_SCISSOR_TEST);
    RenderTexture::SetActive(destination);
    float w = destination ? static_cast<float>(destination->Width())
                          : static_cast<float>(Window::Current() ? Window::Current()->Width() : 1);
    float h = destination ? static_cast<float>(destination->Height())
                          : static_cast<float>(Window::Current() ? Window::Current()->Height() : 1);
    static RenderStats looseStats;
    static DrawList looseList;
    RenderSystem* rs = Engine::Exists() ? Engine::Get().FindSystem<RenderSystem>() : nullptr;
    DrawList& list = rs ? rs->Scratch() : looseList;
    RenderStats& stats = rs ? rs->CurrentStats() : looseStats;
    list.DrawFullScreen(*material, source, w, h, stats);
    RenderTexture::SetActive(previous);
    gl::Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

} // namespace lw
