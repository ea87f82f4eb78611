#pragma once
// WorldConfigService: the level list from "config/world", in play order, looked up by id, path or number.

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/state/LevelConfig.h"

namespace lw {

class WorldConfigService {
public:
    static inline const std::vector<std::string> CONFIG_IDS = {"world"};

    /// Loads every configuration file, then parses the level list (throws where the list is malformed).
    void LoadConfigFiles();
    std::shared_ptr<const nlohmann::json> LoadConfig(const std::string& configName);
    /// Rebuilds the level list from the "world" file. A malformed element or a repeated id stops the parse
    /// there with an exception; the levels before it stay.
    void ParseWorldmap();

    /// The levels in file order.
    const std::vector<LevelConfig>& GetWorldMap() const { return worldMap; }
    const LevelConfig* GetLevelById(const std::string& id) const;
    const LevelConfig* GetLevelByPath(const std::string& path) const;
    /// Levels are numbered from 1 in file order; null outside 1..count.
    const LevelConfig* GetLevelByNumber(int levelNumber) const;

    std::map<std::string, std::shared_ptr<const nlohmann::json>> configMap;
    std::vector<LevelConfig> worldMap;
};

} // namespace lw
