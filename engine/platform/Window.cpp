/*
 * Brings up an SDL window with a GL context, presents frames, tracks the drawable size and reads
 * frames back. Open has to succeed first: until then the swap, resize, event and read-back calls
 * return early on the null _window. The size held in _width and _height is refreshed on opening,
 * on resizing and on window events, and read-back relies on it. Close releases GL objects before
 * their context, then the window, then SDL video if it was started here.
 */
#include "engine/platform/Window.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/RenderTexture.h"

namespace lw {

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings) {
    if (_window) Close();
    // SDL picks its video driver when the subsystem starts, so the hint must come first. If video
    // is already running, the window is merely hidden.
    if (settings.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("[Window::Open] Cannot start SDL video: {0}", SDL_GetError());
            return false;
        }
        // Set only when this call started video, so Close does not shut down a subsystem that
        // other code began.
        _ownsVideo = true;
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
    // SDL applies GL attributes at window creation, so each attempt needs a window of its own. If
    // the 3.3 core context fails, its window is destroyed and the second pass asks for ES 3.0,
    // setting _gles to true.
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
        // No depth buffer: every pass of the game draws in order with the depth test off, and a depth buffer
        // the size of the window would only cost memory and clears.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags);
        if (!_window) continue;
        _context = SDL_GL_CreateContext(_window);
        if (_context) {
            _gles = a.gles;
            break;
        }
        // Clearing the pointer makes a null _window the sign, after the loop, that no attempt
        // worked.
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_window) {
        Log::Error("[Window::Open] Cannot create a GL window: {0}", SDL_GetError());
        if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _ownsVideo = false;
        return false;
    }
    // The context must be current before GL is loaded from it.
    SDL_GL_MakeCurrent(_window, _context);
    if (!gl::Load(_gles)) {
        Close();
        return false;
    }
    // The && asks for an interval of 1 only when vsync is wanted, and _vsync becomes true only if
    // the driver accepts it (SDL returns 0).
    _vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    _fullscreen = settings.fullscreen;
    // The drawable can differ from the requested size: 1280x720 on a display scaled by 2 may give
    // 2560x1440 pixels.
    RefreshSize();
    _current = this;
    Log::Info("[Window::Open] {0}x{1} {2} ({3})", _width, _height,
              reinterpret_cast<const char*>(gl::GetString(GL_VERSION)),
              reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    return true;
}

void Window::Close() {
    if (!_window) return;
    // Pooled render textures belong to this context.
    RenderTexture::ClearPool();
    if (_frameFence && gl::DeleteSync) gl::DeleteSync(static_cast<GLsync>(_frameFence));
    _frameFence = nullptr;
    gl::Unload();
    if (_context) SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
    // Another window may have become current since, and closing this one must not clear that.
    if (_current == this) _current = nullptr;
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _ownsVideo = false;
}

void Window::Swap() {
    if (!_window) return;
    // At most one frame waits in the driver. Without a display's vsync (offscreen, some X servers) a software
    // rasteriser would otherwise queue frame after frame, and their memory, as long as drawing runs ahead.
    if (_frameFence && gl::ClientWaitSync) {
        // The flush bit submits the fence, without which the wait might never be met. The wait is
        // capped at 1000000000 ns, one second, after which the frame goes on regardless.
        gl::ClientWaitSync(static_cast<GLsync>(_frameFence), GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        gl::DeleteSync(static_cast<GLsync>(_frameFence));
        _frameFence = nullptr;
    }
    SDL_GL_SwapWindow(_window);
    if (gl::FenceSync) _frameFence = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Needs an open window, which the callers ensure. Falls back to the window's size when SDL reports
// no drawable area.
void Window::RefreshSize() {
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    if (_width <= 0 || _height <= 0) SDL_GetWindowSize(_window, &_width, &_height);
}

void Window::ToggleFullscreen() {
    if (!_window) return;
    _fullscreen = !_fullscreen;
    SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    RefreshSize();
}

void Window::SetSize(int width, int height) {
    if (!_window || width <= 0 || height <= 0) return;
    SDL_SetWindowSize(_window, width, height);
    RefreshSize();
}

bool Window::HandleEvent(const SDL_Event& event) {
    if (!_window || event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(_window)) return false;
    if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED && event.window.event != SDL_WINDOWEVENT_RESIZED)
        return false;
    // One resize can send both event kinds. The first updates the size and returns true, the
    // second finds it unchanged and returns false. The same happens after SetSize, which has
    // already refreshed it.
    int w = _width, h = _height;
    RefreshSize();
    return w != _width || h != _height;
}

// Call it after drawing and before Swap, since a swap leaves the back buffer undefined.
// Framebuffer 0 and a pack alignment of 1 stay set afterwards.
Bitmap Window::ReadPixels() const {
    if (!_window || !gl::Available()) return {};
    Bitmap img(_width, _height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels().data());
    img.FlipVertically();
    return img;
}

bool Window::SaveScreenshot(const std::string& path) const {
    Bitmap img = ReadPixels();
    if (img.Empty()) {
        Log::Error("[Window::SaveScreenshot] No frame to write to {0}", path);
        return false;
    }
    return img.SavePng(path);
}

} // namespace lw
