/*
 * Runs the configuration loader and turns a std::exception from it into an error log entry, so
 * Execute still returns normally after a failed load.
 */
#include "game/state/InitConfigCommand.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/state/ConfigService.h"

namespace lw {

void InitConfigCommand::Execute() {
    Log::Info("[InitConfigCommand] Init Config");
    try {
        Get<ConfigService>().LoadConfigFiles();
    } catch (const std::exception& ex) {
        Log::Error("[InitConfigCommand] Failed to load and initialize configuration, ex={0}", std::string(ex.what()));
    }
}

} // namespace lw
