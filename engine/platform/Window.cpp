#include "engine/platform/Window.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace lw {

namespace {
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool vsync = false;
int width = 0, height = 0;

using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
using ViewportFn = void (*)(int, int, int, int);
using ReadPixelsFn = void (*)(int, int, int, int, unsigned, unsigned, void*);
ClearColorFn glClearColorPtr = nullptr;
ClearFn glClearPtr = nullptr;
ViewportFn glViewportPtr = nullptr;
ReadPixelsFn glReadPixelsPtr = nullptr;
constexpr unsigned GL_COLOR_BUFFER_BIT_ = 0x4000, GL_DEPTH_BUFFER_BIT_ = 0x100, GL_RGBA_ = 0x1908,
                   GL_UNSIGNED_BYTE_ = 0x1401;

bool CreateContext(bool gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    context = SDL_GL_CreateContext(window);
    return context != nullptr;
}
} // namespace

bool Window::Open(const WindowSettings& s) {
    if (window) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("[Window] Video could not start: {0}", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen && !s.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.headless) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window) {
        Log::Error("[Window] Window could not open: {0}", SDL_GetError());
        return false;
    }
    if (!CreateContext(false) && !CreateContext(true)) {
        Log::Error("[Window] No GL context: {0}", SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    vsync = !s.headless && s.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (s.headless) SDL_GL_SetSwapInterval(0);
    glClearColorPtr = reinterpret_cast<ClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
    glClearPtr = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    glViewportPtr = reinterpret_cast<ViewportFn>(SDL_GL_GetProcAddress("glViewport"));
    glReadPixelsPtr = reinterpret_cast<ReadPixelsFn>(SDL_GL_GetProcAddress("glReadPixels"));
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width <= 0 || height <= 0) {
        width = s.width;
        height = s.height;
    }
    return true;
}

void Window::Close() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
}

bool Window::IsOpen() { return window != nullptr; }
void Window::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}
int Window::Width() { return width; }
int Window::Height() { return height; }
bool Window::HasVsync() { return vsync; }

void Window::ToggleFullscreen() {
    if (!window) return;
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::HandleEvent(const SDL_Event& e) {
    if (!window || e.type != SDL_WINDOWEVENT) return;
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        SDL_GL_GetDrawableSize(window, &width, &height);
        if (glViewportPtr) glViewportPtr(0, 0, width, height);
    }
}

void Window::Clear(float r, float g, float b, float a) {
    if (!glClearPtr) return;
    glViewportPtr(0, 0, width, height);
    glClearColorPtr(r, g, b, a);
    glClearPtr(GL_COLOR_BUFFER_BIT_ | GL_DEPTH_BUFFER_BIT_);
}

bool Window::SaveScreenshot(const std::string& path) {
    if (!glReadPixelsPtr || width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadPixelsPtr(0, 0, width, height, GL_RGBA_, GL_UNSIGNED_BYTE_, pixels.data());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("[Window] Cannot write screenshot {0}", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // GL rows run bottom-up; PNG rows top-down.
    for (int y = height - 1; y >= 0; --y)
        png_write_row(png, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

} // namespace lw
