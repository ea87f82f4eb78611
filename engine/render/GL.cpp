/*
 * Defines the GL function pointers and keeps track of the context they belong to. Load fills the
 * pointers, sets the loaded flag and raises the generation; Unload nulls them and drops the flag
 * but leaves the generation alone, so the next Load still gives a number that no earlier context
 * had.
 */
#include "engine/render/GL.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace lw::gl {

#define LW_GL_DEFINE(type, name) type name = nullptr;
LW_GL_FUNCTIONS(LW_GL_DEFINE)
#undef LW_GL_DEFINE

namespace {
bool g_loaded = false;
bool g_gles = false;
uint64_t g_generation = 0;
} // namespace

// A missing function does not stop the loop, so one run logs every gap. A single gap is enough to
// keep Available false, although the pointers that were found stay set.
bool Load(bool gles) {
    bool ok = true;
#define LW_GL_LOAD(type, name)                                                                                         \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                                  \
    if (!name) {                                                                                                       \
        Log::Error("[gl::Load] Missing GL function gl{0}", #name);                                                     \
        ok = false;                                                                                                    \
    }
    LW_GL_FUNCTIONS(LW_GL_LOAD)
#undef LW_GL_LOAD
    g_loaded = ok;
    ++g_generation;
    g_gles = gles;
    return ok;
}

bool Available() {
    return g_loaded;
}
bool IsGles() {
    return g_gles;
}
uint64_t Generation() {
    return g_generation;
}

void Unload() {
    g_loaded = false;
#define LW_GL_CLEAR(type, name) name = nullptr;
    LW_GL_FUNCTIONS(LW_GL_CLEAR)
#undef LW_GL_CLEAR
}

} // namespace lw::gl
