/*
 * Keeps one list of GL functions as a macro that takes another macro, so that everything needed
 * per function is generated from the same rows. The list is expanded four times: into the extern
 * declarations here, and in GL.cpp into null definitions, the lookups in Load and the resets in
 * Unload. A function added as one row therefore gets all four. Make a context current and call
 * Load before using any pointer, since each is null until then and null again after Unload. Code
 * that can run without a context asks Available first, as Graphics does.
 */
#pragma once
// The OpenGL entry points the renderer uses, loaded through SDL_GL_GetProcAddress once a context exists.
// Works with a desktop 3.3 core context and with a GLES 3.0 context: only the shared subset is used.

#include <GL/glcorearb.h>

#include <cstdint>

namespace lw::gl {

// clang-format off
#define LW_GL_FUNCTIONS(X)                                                                                           \
    X(PFNGLGETERRORPROC, GetError)                                                                                   \
    X(PFNGLGETSTRINGPROC, GetString)                                                                                 \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                             \
    X(PFNGLENABLEPROC, Enable)                                                                                       \
    X(PFNGLDISABLEPROC, Disable)                                                                                     \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                                 \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                                                 \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                                                 \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                                                 \
    X(PFNGLCULLFACEPROC, CullFace)                                                                                   \
    X(PFNGLSCISSORPROC, Scissor)                                                                                     \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                                   \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                               \
    X(PFNGLCLEARPROC, Clear)                                                                                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                               \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                             \
    X(PFNGLFINISHPROC, Finish)                                                                                       \
    X(PFNGLFENCESYNCPROC, FenceSync)                                                                                 \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                                                       \
    X(PFNGLDELETESYNCPROC, DeleteSync)                                                                               \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                             \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                                       \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                             \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                               \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                         \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                         \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                                     \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                               \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                                     \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                           \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                                     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                                       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                                                   \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                                             \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                                                   \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                                             \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                           \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                           \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                         \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                             \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                         \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                           \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                                               \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                             \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                               \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                               \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                                                                   \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                                 \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                                                 \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                                                 \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                                 \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                               \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                         \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                               \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                               \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                         \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                               \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                               \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)
// clang-format on

#define LW_GL_DECLARE(type, name) extern type name;
// The row X(PFNGLCLEARPROC, Clear) becomes "extern PFNGLCLEARPROC Clear;", so callers write
// gl::Clear(bits). Names in the list leave out the "gl" prefix because Load puts it back when it
// builds the lookup string: Clear is looked up as "glClear". The type in a row must be the one
// belonging to that function, because Load casts the address with reinterpret_cast and the
// compiler cannot notice a mismatch. The definitions live in GL.cpp, so all source files share one
// set of pointers.
LW_GL_FUNCTIONS(LW_GL_DECLARE)
#undef LW_GL_DECLARE

/// Loads every entry point from the current context; false (and a logged error) when one is missing.
bool Load(bool gles);
/// True between a successful Load and Unload: GL objects may only be created or deleted then.
bool Available();
/// True for a GLES context (shaders get the "300 es" header).
bool IsGles();
/// Counts the contexts loaded so far: GL objects remember the one they were made in.
uint64_t Generation();
/// Forgets the entry points when the context goes away.
void Unload();

} // namespace lw::gl
