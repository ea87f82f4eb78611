/*
 * Ties a GL texture name to the context generation it was made in, and treats it as absent once
 * that generation has passed. Filter and wrap are stored first and reach GL only while the name is
 * valid.
 */
#include "engine/render/Texture.h"

#include "engine/render/GL.h"

namespace lw {

Texture::~Texture() {
    ReleaseHandle();
}

uint32_t Texture::Handle() const {
    // A new context may reuse the same number for another texture, so an old name must not be
    // bound.
    return _generation == gl::Generation() ? _handle : 0;
}

void Texture::ReleaseHandle() {
    // A texture from a context that is gone has nothing left to delete.
    if (_handle && gl::Available() && _generation == gl::Generation()) gl::DeleteTextures(1, &_handle);
    _handle = 0;
}

void Texture::SetFilter(FilterMode mode) {
    _filter = mode;
    ApplySampling();
}

void Texture::SetWrap(TextureWrapMode mode) {
    _wrap = mode;
    ApplySampling();
}

void Texture::ApplySampling() const {
    uint32_t h = Handle();
    if (!h) return;
    gl::BindTexture(GL_TEXTURE_2D, h);
    GLint filter = _filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = _wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Neither filter uses mipmaps, so one level is enough to sample from.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

} // namespace lw
