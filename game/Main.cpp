// Lanternwing's entry point: parses the options, starts the engine and the platform, boots the game and runs
// the loop (windowed, or headless with fixed frames).

#include <cstdio>
#include <random>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "game/app/CommandLine.h"
#include "game/app/GameBoot.h"

int main(int argc, char** argv) {
    using namespace lw;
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
    if (!cmd.wave.empty() && !AudioSystem::UseWaveFileOutput(cmd.wave, cmd.wave + ".alsoft.conf")) {
        std::fprintf(stderr, "lanternwing: cannot write sound to %s\n", cmd.wave.c_str());
        return 2;
    }

    EngineSettings es;
    es.headless = cmd.headless;
    es.render = cmd.render;
    // Without --seed every run differs; with it, a run is reproducible frame for frame.
    es.seed = cmd.seed ? cmd.seed : std::random_device{}();
    Engine engine(es);

    // Recording the sound: the device opens at once, so the wave file and the timed log (FILE.log) start
    // together and a log line's time is its place in the recording.
    if (!cmd.wave.empty()) {
        Log::AddSink(std::make_shared<TimedFileSink>(cmd.wave + ".log"));
        engine.System<AudioSystem>().EnsureOpen();
    }

    if (!cmd.logTimes.empty())
        Log::AddSink(std::make_shared<TimedFileSink>(cmd.logTimes, [] { return Time::RealTime(); }));

    AppSettings app;
    app.window.headless = cmd.headless;
    app.window.width = cmd.width;
    app.window.height = cmd.height;
    app.window.fullscreen = cmd.fullscreen;
    app.render = cmd.render;
    app.frames = cmd.frames ? *cmd.frames : -1;
    app.screenshot = cmd.screenshot;
    app.realTime = cmd.realtime;
    if (!Application::Start(app)) return 1;

    int code = BootGame(engine, cmd, app);
    if (code == 0) code = Application::Run(engine, app);
    int finish = FinishGame(engine, cmd);
    Application::Shutdown();
    Log::Info("[Main] Ran {0} frames", Application::FramesRun());
    return code != 0 ? code : finish;
}
