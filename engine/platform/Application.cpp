#include "engine/platform/Application.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Allocations.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/dev/DevOverlay.h"
#include "engine/render/GL.h"
#include "engine/platform/FrameStats.h"
#include "engine/render/RenderSystem.h"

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

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}
bool IsPlayerInput(Uint32 type) {
    switch (type) {
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
    case SDL_CONTROLLERAXISMOTION: case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP:
    case SDL_JOYAXISMOTION: case SDL_JOYBUTTONDOWN: case SDL_JOYBUTTONUP: case SDL_JOYHATMOTION:
        return true;
    default: return false;
    }
}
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
    // Gamepads in a window only: headless runs and tests must not depend on what is plugged in.
    if (settings.render && !settings.window.headless) systems |= SDL_INIT_GAMECONTROLLER;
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
    int restingFrames = 0;
    // Windowed, a picture at rest is not drawn again; headless runs draw every frame (tests read them).
    RenderSystem* render = settings.render && window.IsOpen() ? &engine.System<RenderSystem>() : nullptr;
    if (render) render->SetRenderOnChange(!headless);
    std::optional<FrameStats> stats;
    if (settings.stats) stats.emplace(Allocations::Counted());
    auto lastInput = Clock::now();
    while (!quit && !engine.QuitRequested() && (settings.frames < 0 || framesRun < settings.frames)) {
        auto frameStart = Clock::now();
        const double cpuStart = stats ? ProcessCpuSeconds() : 0;
        const uint64_t allocStart = Allocations::Count();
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
                if (render) render->Invalidate();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetApplicationPaused(true);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetApplicationPaused(false);
                window.HandleEvent(e);
                break;
            default: break;
            }
            if (IsPlayerInput(e.type)) lastInput = Clock::now();
            // What a developer panel takes (a click on its window, typing) the game does not see.
            if (DevOverlay::HandleEvent(e)) continue;
            // Copy: a handler may register or remove handlers.
            auto handlers = Handlers();
            for (auto& h : handlers) h.fn(e);
        }
        if (settings.beforeFrame) settings.beforeFrame();
        double dt = settings.headlessFrameTime > 0 ? settings.headlessFrameTime : HEADLESS_FRAME_TIME;
        if (!headless || settings.realTime) {
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            // A stall (debugger, window drag) must not turn into a jump.
            if (dt > 0.1) dt = 0.1;
        }
        // The frame that writes the screenshot is always drawn.
        const bool shotFrame = !settings.screenshot.empty() && settings.frames >= 0 && framesRun + 1 >= settings.frames;
        if (render && (shotFrame || DevOverlay::Drawing())) render->Invalidate();
        if (render)
            render->SetPlayerIdleSeconds(std::chrono::duration<double>(Clock::now() - lastInput).count());
        engine.Frame(dt);
        if (render && render->LastFrameDrawn()) DevOverlay::Draw();
        if (settings.afterFrame) settings.afterFrame();
        ++framesRun;
        const bool drawn = !render || render->LastFrameDrawn();
        bool lastFrame = (settings.frames >= 0 && framesRun >= settings.frames) || engine.QuitRequested();
        if (lastFrame && !settings.screenshot.empty() && window.IsOpen()) {
            if (window.SaveScreenshot(settings.screenshot))
                Log::Info("[Application] Screenshot written to {0}", settings.screenshot);
        }
        // A frame that was not drawn is not presented: the window keeps the last picture.
        const auto presentStart = Clock::now();
        if (window.IsOpen() && drawn) window.Swap();
        if (stats) {
            const FrameTimings& t = engine.LastFrameTimings();
            FrameSample sample;
            sample.seconds = std::chrono::duration<double>(Clock::now() - frameStart).count();
            sample.cpuSeconds = ProcessCpuSeconds() - cpuStart;
            sample.physics = t.physics;
            sample.render = t.render;
            sample.update = std::max(0.0, t.total - t.physics - t.render);
            sample.present = std::chrono::duration<double>(Clock::now() - presentStart).count();
            if (render) {
                sample.drawCalls = render->LastFrameStats().drawCalls;
                sample.targetSwitches = render->LastFrameStats().targetSwitches;
            }
            sample.allocations = Allocations::Count() - allocStart;
            sample.drawn = drawn;
            std::string line = stats->Add(sample);
            if (!line.empty()) std::printf("%s\n", line.c_str());
        }
        restingFrames = drawn ? 0 : restingFrames + 1;
        // Headless runs go as fast as they can, unless they are paced to the clock (recording the sound).
        if (headless && !settings.realTime) continue;
        const double due = render ? render->SecondsUntilDue() : 0;
        if (restingFrames >= 2 || due > 0) {
            // At rest: sleep until input arrives, the idle tick or a held-back frame is due (routines, audio
            // and the fixed step still advance by the real time that passed).
            int ms = IDLE_TICK_MS;
            if (due > 0) ms = std::clamp(static_cast<int>(due * 1000.0 + 0.5), 1, IDLE_TICK_MS);
            SDL_WaitEventTimeout(nullptr, ms);
        } else {
            // Never run unthrottled, even with vsync on: some displays (virtual ones, some compositors) accept
            // a swap interval and still return at once; with a real vsync the swap has waited already.
            auto target = frameStart + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(TARGET_FRAME_TIME));
            std::this_thread::sleep_until(target);
        }
    }
    if (stats) std::printf("%s\n", stats->Closing().c_str());
    std::fflush(stdout);
    return 0;
}

} // namespace lw
