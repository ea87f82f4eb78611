#pragma once
// Game: the model of the running game. Never stored; every start begins with these defaults.

#include <optional>
#include <string>
#include <vector>

#include "game/state/CollectedWispType.h"

namespace lw {

struct Game {
    /// Seconds a full light lasts in a level.
    float lightDuration = 0;
    /// The light never runs out.
    bool explorerMode = false;
    /// Levels ended (failed or finished) in this run.
    int amountLevelsPlayed = 0;
    std::optional<std::string> lastRespawnSpotId;
    /// Failures of the current level in a row.
    int amountLevelRetries = 0;
    std::vector<std::string> standardWispsCollectedHistory;
    std::optional<std::string> lastWispReachedId;
    CollectedWispType lastWispTypeCollected = CollectedWispType::None;
};

} // namespace lw
