#pragma once
// Window: the SDL2 window with its GL context (desktop 3.3 core, falling back to GLES 3.0).
// Headless runs use SDL's offscreen driver (an EGL pbuffer on Mesa): no display is needed, and the frame
// can still be read back and written as a PNG.

#include <SDL.h>

#include <string>

#include "engine/render/Bitmap.h"

namespace lw {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    /// A hidden window, on SDL's offscreen video driver when video is not started yet (needs no display).
    bool headless = false;
    bool fullscreen = false;
    std::string title = "Lanternwing";
    bool vsync = true;
};

class Window final {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window and its context and loads GL; false (and a logged error) when it cannot.
    bool Open(const WindowSettings& settings);
    void Close();
    bool IsOpen() const { return _window != nullptr; }
    void Swap();
    /// Size of the drawable in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsGles() const { return _gles; }
    /// True when swaps wait for the display (else the application loop should limit its frame rate).
    bool HasVsync() const { return _vsync; }
    void ToggleFullscreen();
    /// Resizes the window (a windowed one) and follows its new drawable size at once.
    void SetSize(int width, int height);
    bool IsFullscreen() const { return _fullscreen; }
    /// Follows resizes of this window; returns true when the event changed the size.
    bool HandleEvent(const SDL_Event& event);
    /// The default framebuffer's pixels, top row first.
    Bitmap ReadPixels() const;
    bool SaveScreenshot(const std::string& path) const;

    /// The SDL window and its GL context (the developer overlay draws into them).
    SDL_Window* Native() const { return _window; }
    void* Context() const { return _context; }

    /// The open window, if any (the renderer draws into it).
    static Window* Current() { return _current; }

private:
    void RefreshSize();

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    /// The fence after the last swapped frame (a GLsync).
    void* _frameFence = nullptr;
    int _width = 0;
    int _height = 0;
    bool _gles = false;
    bool _vsync = false;
    bool _fullscreen = false;
    bool _ownsVideo = false;
    static inline Window* _current = nullptr;
};

} // namespace lw
