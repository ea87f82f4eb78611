/*
 * Loads the FFmpeg shared libraries at run time and fills a table of function pointers from them.
 * The first Get does the work; a library or function that cannot be found makes it return null and
 * leaves the reason in a string that Error hands out.
 */
#include "engine/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace lw {

namespace {

// Two steps, so a version macro is expanded to its number before # quotes it.
#define LW_STR2(x) #x
#define LW_STR(x) LW_STR2(x)

// The versions the game was built against.
const char* const LIBRARIES[] = {
    "libavutil.so." LW_STR(LIBAVUTIL_VERSION_MAJOR),     "libswresample.so." LW_STR(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." LW_STR(LIBSWSCALE_VERSION_MAJOR),   "libavcodec.so." LW_STR(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." LW_STR(LIBAVFORMAT_VERSION_MAJOR),
};

std::string error;

FfmpegLibrary* Open() {
    static FfmpegLibrary lib;
    void* handles[std::size(LIBRARIES)] = {};
    for (size_t i = 0; i < std::size(LIBRARIES); ++i) {
        handles[i] = dlopen(LIBRARIES[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = dlerror();
            error = std::string("cannot open ") + LIBRARIES[i] + (why ? std::string(": ") + why : "");
            return nullptr;
        }
    }
    // Tries the handles in turn, so the function list need not say which library holds a name.
    auto find = [&](const char* name) -> void* {
        for (void* h : handles)
            if (void* f = dlsym(h, name)) return f;
        error = std::string("FFmpeg has no ") + name;
        return nullptr;
    };
#define LW_FFMPEG_FIND(name)                                                                                       \
    lib.name = reinterpret_cast<decltype(lib.name)>(find(#name));                                                  \
    if (!lib.name) return nullptr;
    LW_FFMPEG_FUNCTIONS(LW_FFMPEG_FIND)
#undef LW_FFMPEG_FIND
    return &lib;
}

} // namespace

const FfmpegLibrary* FfmpegLibrary::Get() {
    static std::once_flag once;
    static const FfmpegLibrary* lib = nullptr;
    // A failed load is kept too: later calls return the same null without trying again.
    std::call_once(once, [] { lib = Open(); });
    return lib;
}

const std::string& FfmpegLibrary::Error() { return error; }

} // namespace lw
