#pragma once
// Boots the game inside a started engine (the boot scene, or a level, or the autopilot) and closes it.

namespace lw {

class Engine;
struct CommandLine;
struct AppSettings;

/// With --wave, sends the sound to that file; call before the engine starts. False (reported) when it cannot.
bool ChooseSoundOutput(const CommandLine& cmd);
/// With --wave, opens the sound device at once and writes the timed log beside the wave file, so both start
/// together; with --log-times, a log timed by the game's clock.
void StartSoundRecording(Engine& engine, const CommandLine& cmd);
/// Loads what the options ask for; returns non-zero when the game cannot start.
int BootGame(Engine& engine, const CommandLine& cmd, AppSettings& app);
/// Runs after the loop ends; returns the exit code of tools that report a result (0 otherwise).
int FinishGame(Engine& engine, const CommandLine& cmd);

} // namespace lw
