#pragma once
// The game window: an SDL2 window with an OpenGL context (GL 3.3 core, or GLES 3.0 where that is all there is).
// Headless runs use SDL's offscreen driver (an EGL pbuffer on Mesa), so the same code renders without a display.

#include <string>

union SDL_Event;

namespace lw {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool headless = false;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Lanternwing";
};

class Window final {
public:
    /// Opens the window and its GL context; false (and a logged error) when neither can be had.
    static bool Open(const WindowSettings& settings);
    static void Close();
    static bool IsOpen();
    /// Presents the frame.
    static void Swap();
    static int Width();
    static int Height();
    static void ToggleFullscreen();
    /// True when presenting waits for the display's refresh.
    static bool HasVsync();
    /// Follows resizes and other window events.
    static void HandleEvent(const SDL_Event& event);
    /// Clears the default framebuffer to a colour.
    static void Clear(float r, float g, float b, float a);
    /// Writes the current back buffer as a PNG.
    static bool SaveScreenshot(const std::string& path);
};

} // namespace lw
