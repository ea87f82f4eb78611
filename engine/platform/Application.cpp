#include "engine/platform/Application.h"

#include <SDL.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GL.h"

namespace lw {

namespace {
struct Handler {
    int id;
    std::function<void(const SDL_Event&)> fn;
};
std::vector<Handler>& Handlers() {
    static std::vector<Handler> handlers;
    return handlers;
}
int nextHandlerId = 0;
long framesRun = 0;
bool started = false;
Window window;

void RouteSdlLog(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_ERROR) Log::Error("[SDL] {0}", message);
    else if (priority >= SDL_LOG_PRIORITY_WARN) Log::Warning("[SDL] {0}", message);
    else Log::Info("[SDL] {0}", message);
}
} // namespace

int Application::AddEventHandler(std::function<void(const SDL_Event&)> handler) {
    Handlers().push_back({++nextHandlerId, std::move(handler)});
    return nextHandlerId;
}

void Application::RemoveEventHandler(int id) {
    std::erase_if(Handlers(), [id](const Handler& h) { return h.id == id; });
}

bool Application::Start(const AppSettings& settings) {
    if (started) return true;
    SDL_LogSetOutputFunction(RouteSdlLog, nullptr);
    Uint32 systems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (settings.render) systems |= SDL_INIT_VIDEO;
    if (SDL_Init(systems) != 0) {
        Log::Error("[Application] SDL could not start: {0}", SDL_GetError());
        return false;
    }
    started = true;
    if (settings.render && !window.Open(settings.window)) {
        Log::Error("[Application] Running without a window");
    }
    return true;
}

void Application::Shutdown() {
    window.Close();
    if (started) SDL_Quit();
    started = false;
}

long Application::FramesRun() { return framesRun; }

Bitmap Application::ReadFrame() {
    if (!window.IsOpen()) return {};
    return window.ReadPixels();
}

int Application::Run(Engine& engine, const AppSettings& settings) {
    using Clock = std::chrono::steady_clock;
    framesRun = 0;
    const bool headless = settings.window.headless;
    auto last = Clock::now();
    bool quit = false;
    while (!quit && !engine.QuitRequested() && (settings.frames < 0 || framesRun < settings.frames)) {
        auto frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))
                    window.ToggleFullscreen();
                break;
            case SDL_APP_WILLENTERBACKGROUND: engine.SetApplicationPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine.SetApplicationPaused(false); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetApplicationPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetApplicationPaused(false);
                window.HandleEvent(e);
                break;
            default: break;
            }
            // Copy: a handler may register or remove handlers.
            auto handlers = Handlers();
            for (auto& h : handlers) h.fn(e);
        }
        if (settings.beforeFrame) settings.beforeFrame();
        double dt = settings.headlessFrameTime > 0 ? settings.headlessFrameTime : HEADLESS_FRAME_TIME;
        if (!headless) {
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            // A stall (debugger, window drag) must not turn into a jump.
            if (dt > 0.1) dt = 0.1;
        }
        // The window starts every frame at the night-blue backdrop; cameras draw over it.
        if (window.IsOpen() && gl::Available()) {
            gl::Viewport(0, 0, window.Width(), window.Height());
            gl::ClearColor(0.04f, 0.07f, 0.12f, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        engine.Frame(dt);
        if (settings.afterFrame) settings.afterFrame();
        ++framesRun;
        bool lastFrame = (settings.frames >= 0 && framesRun >= settings.frames) || engine.QuitRequested();
        if (lastFrame && !settings.screenshot.empty() && window.IsOpen()) {
            if (window.SaveScreenshot(settings.screenshot))
                Log::Info("[Application] Screenshot written to {0}", settings.screenshot);
        }
        if (window.IsOpen()) window.Swap();
        // Never run unthrottled: without vsync a windowed game sleeps to 60 frames per second.
        if (!headless && !window.HasVsync()) {
            auto target = frameStart + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(TARGET_FRAME_TIME));
            std::this_thread::sleep_until(target);
        }
    }
    return 0;
}

} // namespace lw
