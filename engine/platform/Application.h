#pragma once
// The application loop: starts SDL, opens the window (or runs headless), pumps platform events to the
// registered handlers, runs engine frames and paces them. Headless runs use a fixed 1/60 s frame time.

#include <functional>
#include <string>

#include "engine/platform/Window.h"

union SDL_Event;

namespace lw {

class Engine;

struct AppSettings {
    WindowSettings window;
    /// Without rendering no window or GL context is made at all (pure simulation).
    bool render = true;
    /// Stop after this many frames; negative runs until quit.
    int frames = -1;
    /// A PNG of the last frame, written before the loop ends.
    std::string screenshot;
    /// Print frame statistics every second and at the end (--stats).
    bool stats = false;
    /// Headless frames follow the clock (real time, at most 60 a second) instead of fixed 1/60 s steps.
    bool realTime = false;
    /// Called once per frame before the engine frame (for tools that drive the game).
    std::function<void()> beforeFrame;
    /// Called once per frame after the engine frame has drawn, before the picture is shown (frame capture).
    std::function<void()> afterFrame;
    /// Seconds of game time per headless frame (film rendering runs at the film's frame rate).
    double headlessFrameTime = 1.0 / 60.0;
};

class Application final {
public:
    static constexpr double HEADLESS_FRAME_TIME = 1.0 / 60.0;
    static constexpr double TARGET_FRAME_TIME = 1.0 / 60.0;
    /// At rest the loop wakes this often (milliseconds) unless input comes first.
    static constexpr int IDLE_TICK_MS = 50;

    /// Registers a handler for every platform event (input, window, UI); returns an id for removal.
    static int AddEventHandler(std::function<void(const SDL_Event&)> handler);
    static void RemoveEventHandler(int id);
    /// Starts the platform layer; false when SDL cannot start.
    static bool Start(const AppSettings& settings);
    /// Runs frames until the engine asks to quit, the window closes, or the frame count is reached.
    /// Returns the process exit code.
    static int Run(Engine& engine, const AppSettings& settings);
    static void Shutdown();
    /// The picture drawn this frame, rows top to bottom (empty without a window).
    static Bitmap ReadFrame();
    /// Frames run by the last Run.
    static long FramesRun();
};

} // namespace lw
