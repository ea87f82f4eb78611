// Lanternwing's entry point: parses the options, starts the engine and the platform, boots the game and runs
// the loop (windowed, or headless with fixed frames).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>

#include "engine/core/Allocations.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "game/app/CommandLine.h"
#include "game/services/CrossPromotionPopup.h"
#include "game/app/GameBoot.h"

// The game counts its heap allocations for --stats (steady play should make none per frame).
#include "engine/core/CountedNew.h"

int main(int argc, char** argv) {
    using namespace lw;
    // Past a file-size limit (or on a full disk) a write fails with an error the game reports, instead of the
    // signal ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    Allocations::Counted() = true;
    CommandLine cmd = CommandLine::Parse(argc, argv);
    if (cmd.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (!cmd.errors.empty()) {
        for (auto& e : cmd.errors) std::fprintf(stderr, "lanternwing: %s\n", e.c_str());
        std::fputs(CommandLine::Usage(), stderr);
        return 2;
    }
    if (!cmd.prefs.empty()) PreferenceStore::SetDefaultPath(cmd.prefs);
    if (!cmd.promoServer.empty()) CrossPromotionPopup::runServer = cmd.promoServer;
    if (!ChooseSoundOutput(cmd)) return 2;

    EngineSettings es;
    es.headless = cmd.headless;
    es.render = cmd.render;
    // Without --seed every run differs; with it, a run is reproducible frame for frame.
    es.seed = cmd.seed ? cmd.seed : std::random_device{}();
    Engine engine(es);

    StartSoundRecording(engine, cmd);

    AppSettings app;
    app.window.headless = cmd.headless;
    app.window.width = cmd.width;
    app.window.height = cmd.height;
    app.window.fullscreen = cmd.fullscreen;
    app.render = cmd.render;
    app.frames = cmd.frames ? *cmd.frames : -1;
    app.screenshot = cmd.screenshot;
    app.realTime = cmd.realtime;
    app.stats = cmd.stats;
    if (!Application::Start(app)) return 1;

    int code = BootGame(engine, cmd, app);
    if (code == 0) code = Application::Run(engine, app);
    int finish = FinishGame(engine, cmd);
    Application::Shutdown();
    Log::Info("[Main] Ran {0} frames", Application::FramesRun());
    Log::FlushRepeats();
    return code != 0 ? code : finish;
}
