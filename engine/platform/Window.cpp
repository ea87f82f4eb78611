#include "engine/platform/Window.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"

namespace lw {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0;
    int height = 0;
    bool gles = false;
    bool vsync = false;
    bool fullscreen = false;
    bool ownsVideo = false;
};

WindowState& S() {
    static WindowState state;
    return state;
}

void RefreshSize() {
    WindowState& s = S();
    SDL_GL_GetDrawableSize(s.window, &s.width, &s.height);
    if (s.width <= 0 || s.height <= 0) SDL_GetWindowSize(s.window, &s.width, &s.height);
}

} // namespace

bool Window::Open(const WindowSettings& settings) {
    WindowState& s = S();
    if (s.window) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (settings.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("[Window::Open] Cannot start SDL video: {0}", SDL_GetError());
            return false;
        }
        s.ownsVideo = true;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen && !settings.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.headless) flags |= SDL_WINDOW_HIDDEN;

    // Desktop core first; GLES 3.0 for drivers (or devices) that only offer that.
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    // LW_GLES=1 tries GLES first, to check the mobile path on a desktop driver.
    if (const char* gles = SDL_getenv("LW_GLES"); gles && gles[0] == '1') std::swap(attempts[0], attempts[1]);
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        s.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
        if (!s.window) continue;
        s.context = SDL_GL_CreateContext(s.window);
        if (s.context) {
            s.gles = a.gles;
            break;
        }
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
    }
    if (!s.window) {
        Log::Error("[Window::Open] Cannot create a GL window: {0}", SDL_GetError());
        if (s.ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s.ownsVideo = false;
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (!gl::Load(s.gles)) {
        Close();
        return false;
    }
    s.vsync = !settings.headless && settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!s.vsync) SDL_GL_SetSwapInterval(0);
    s.fullscreen = settings.fullscreen && !settings.headless;
    RefreshSize();
    Log::Info("[Window::Open] {0}x{1} {2} ({3})", s.width, s.height,
              reinterpret_cast<const char*>(gl::GetString(GL_VERSION)),
              reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    return true;
}

void Window::Close() {
    WindowState& s = S();
    if (!s.window) return;
    RenderTexture::ClearPool();
    gl::Unload();
    if (s.context) SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    s.width = s.height = 0;
    if (s.ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.ownsVideo = false;
}

bool Window::IsOpen() { return S().window != nullptr; }
int Window::Width() { return S().width; }
int Window::Height() { return S().height; }
bool Window::IsGles() { return S().gles; }
bool Window::HasVsync() { return S().vsync; }
bool Window::IsFullscreen() { return S().fullscreen; }

void Window::Swap() {
    if (S().window) SDL_GL_SwapWindow(S().window);
}

void Window::ToggleFullscreen() {
    WindowState& s = S();
    if (!s.window) return;
    s.fullscreen = !s.fullscreen;
    SDL_SetWindowFullscreen(s.window, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

bool Window::HandleEvent(const SDL_Event& event) {
    WindowState& s = S();
    if (!s.window || event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(s.window)) return false;
    if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && event.window.event != SDL_WINDOWEVENT_RESIZED)
        return false;
    int w = s.width, h = s.height;
    RefreshSize();
    return w != s.width || h != s.height;
}

void Window::Clear(float r, float g, float b, float a) {
    if (!S().window || !gl::Available()) return;
    RenderTexture::SetActive(nullptr);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(r, g, b, a);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Bitmap Window::ReadPixels() {
    WindowState& s = S();
    if (!s.window || !gl::Available()) return {};
    Bitmap img(s.width, s.height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels().data());
    img.FlipVertically();
    RenderTexture::SetActive(RenderTexture::Active());
    return img;
}

bool Window::SaveScreenshot(const std::string& path) {
    Bitmap img = ReadPixels();
    if (img.Empty()) {
        Log::Error("[Window::SaveScreenshot] No frame to write to {0}", path);
        return false;
    }
    return img.SavePng(path);
}

} // namespace lw
