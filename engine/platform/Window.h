#pragma once
// Window: the game's one SDL2 window with its GL context (desktop 3.3 core, falling back to GLES 3.0).
// Headless runs use SDL's offscreen driver (an EGL pbuffer on Mesa): no display is needed, and the frame
// can still be read back and written as a PNG. One window per process, so the interface is static.

#include <SDL.h>

#include <string>

#include "engine/render/Bitmap.h"

namespace lw {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    /// Hidden window; SDL's offscreen video driver when video is not started yet (needs no display).
    bool headless = false;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Lanternwing";
};

class Window final {
public:
    /// Opens the window and its context and loads GL; false (and a logged error) when it cannot.
    /// Opening an open window keeps it.
    static bool Open(const WindowSettings& settings);
    static void Close();
    static bool IsOpen();
    /// Presents the frame.
    static void Swap();
    /// Size of the drawable in pixels.
    static int Width();
    static int Height();
    static bool IsGles();
    /// True when presenting waits for the display (else the application loop limits its frame rate).
    static bool HasVsync();
    static void ToggleFullscreen();
    static bool IsFullscreen();
    /// Follows resizes of the window; returns true when the event changed the size.
    static bool HandleEvent(const SDL_Event& event);
    /// Clears the window's framebuffer to a colour.
    static void Clear(float r, float g, float b, float a);
    /// The window's framebuffer, top row first.
    static Bitmap ReadPixels();
    /// Writes the current frame as a PNG.
    static bool SaveScreenshot(const std::string& path);
};

} // namespace lw
