#include "game/app/GameBoot.h"

#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/UISystem.h"
#include "game/app/CommandLine.h"
#include "game/autopilot/Autoplay.h"
#include "game/core/Boot.h"

namespace lw {

namespace {
std::unique_ptr<Autoplay> autoplay;

bool KnownDifficulty(const std::string& d) {
    return d.empty() || d == "default" || d == "easy" || d == "hard" || d == "explorer";
}
} // namespace

int BootGame(Engine& engine, const CommandLine& cmd, AppSettings& app) {
    // Platform events go to the game's input; each frame it hands the UI its presses and focus keys, so a
    // recording drives the menus exactly as live input does.
    engine.System<UISystem>();
    Application::AddEventHandler(&Input::HandleEvent);
    if (!KnownDifficulty(cmd.difficulty)) {
        std::fprintf(stderr, "lanternwing: --difficulty is default, easy, hard or explorer\n");
        return 2;
    }
    if (!cmd.replay.empty() && !Input::StartReplay(cmd.replay)) {
        std::fprintf(stderr, "lanternwing: cannot replay %s\n", cmd.replay.c_str());
        return 2;
    }
    if (!cmd.record.empty() && !Input::StartRecording(cmd.record)) {
        std::fprintf(stderr, "lanternwing: cannot record to %s\n", cmd.record.c_str());
        return 2;
    }
    CommandLine boot = cmd;
    if (!cmd.autoplay.empty()) {
        AutoplayOptions o;
        o.level = cmd.autoplay;
        o.difficulty = cmd.difficulty.empty() ? "default" : cmd.difficulty;
        o.steer = cmd.replay.empty();
        autoplay = std::make_unique<Autoplay>(o);
        boot.level = cmd.autoplay;
        app.beforeFrame = [&engine] {
            autoplay->BeforeFrame();
            if (autoplay->Done()) engine.RequestQuit();
        };
    }
    // The boot scene creates the application context and goes on through the intro to home (and to --level).
    lw::BootGame(boot);
    return 0;
}

int FinishGame(Engine&, const CommandLine&) {
    Input::StopRecording();
    if (!autoplay) return 0;
    std::printf("%s\n", autoplay->Summary().c_str());
    int code = autoplay->ExitCode();
    autoplay.reset();
    return code;
}

} // namespace lw
