#pragma once
// Boots the game inside a started engine (the boot scene, or a level, or the autopilot) and closes it.

namespace lw {

class Engine;
struct CommandLine;
struct AppSettings;

/// Loads what the options ask for; returns non-zero when the game cannot start.
int BootGame(Engine& engine, const CommandLine& cmd, AppSettings& app);
/// Runs after the loop ends; returns the exit code of tools that report a result (0 otherwise).
int FinishGame(Engine& engine, const CommandLine& cmd);

} // namespace lw
