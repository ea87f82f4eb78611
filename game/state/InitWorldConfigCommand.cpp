/*
 * Has the world configuration service load its files and logs a std::exception instead of passing
 * it on, so a failed load does not end the caller's sequence.
 */
#include "game/state/InitWorldConfigCommand.h"

#include <exception>

#include "engine/core/Log.h"
#include "game/state/WorldConfigService.h"

namespace lw {

void InitWorldConfigCommand::Execute() {
    Log::Info("[InitWorldConfigCommand] Init Config");
    try {
        Get<WorldConfigService>().LoadConfigFiles();
    } catch (const std::exception& ex) {
        Log::Error("[InitWorldConfigCommand] Failed to load and initialize configuration, ex={0}",
                   std::string(ex.what()));
    }
}

} // namespace lw
