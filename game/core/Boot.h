#pragma once
// BootGame: starts the game once the engine runs: loads the boot scene, which creates the context and goes on
// through the intro to home. --lang stands in for the device language; --level opens that level once home
// is up.

namespace lw {

struct CommandLine;

void BootGame(const CommandLine& commandLine);

} // namespace lw
