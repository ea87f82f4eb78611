/*
 * Loads the JSON files named in CONFIG_IDS into a map and turns the "world" one into a vector of
 * LevelConfig that the lookups search. ParseWorldmap reads the map, so the file must be loaded
 * before it, and the lookups find nothing until it has run. They return pointers into the vector,
 * which stop being valid when the list is parsed again.
 */
#include "game/state/WorldConfigService.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/state/ConfigService.h"

namespace lw {

void WorldConfigService::LoadConfigFiles() {
    for (const auto& id : CONFIG_IDS) {
        Log::Info("[WorldConfigService::LoadConfigFiles] Loading configuration file with id={0}", id);
        configMap[id] = LoadConfig(id);
    }
    ParseWorldmap();
}

std::shared_ptr<const nlohmann::json> WorldConfigService::LoadConfig(const std::string& configName) {
    return LoadConfigResource(configName, "[WorldConfigService::LoadConfig] Failed to load config={0}");
}

static std::string RequiredText(const nlohmann::json& e, const char* key, size_t i) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_string())
        throw std::runtime_error("level " + std::to_string(i) + ": \"" + key + "\" missing or not a string");
    return it->get<std::string>();
}

void WorldConfigService::ParseWorldmap() {
    // Emptied before the checks, so a missing or malformed file leaves an empty list and not the
    // previous one.
    worldMap.clear();
    auto it = configMap.find("world");
    if (it == configMap.end() || !it->second) throw std::runtime_error("no world configuration");
    const nlohmann::json& list = *it->second;
    if (!list.is_array()) throw std::runtime_error("world configuration is not an array");
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        if (!e.is_object()) throw std::runtime_error("level " + std::to_string(i) + " is not an object");
        LevelConfig l;
        l.id = RequiredText(e, "id", i);
        l.path = RequiredText(e, "path", i);
        // A stand-in entry has no level scene yet: it stays in the list, and the flow shows the world map
        // instead of loading it.
        if (auto standIn = e.find("standIn"); standIn != e.end() && standIn->is_boolean() && standIn->get<bool>())
            l.path = std::nullopt;
        l.cutscene = RequiredText(e, "cutscene", i);
        auto w = e.find("world");
        if (w == e.end() || !w->is_number_integer())
            throw std::runtime_error("level " + std::to_string(i) + ": \"world\" missing or not an integer");
        l.world = w->get<int>();
        // Zero-based file position: the level with index 0 is number 1 for GetLevelByNumber.
        l.index = static_cast<int>(i);
        // Peeks at the raw following element, which gets its own full check in the next round. The
        // last level has no next.
        if (i + 1 < list.size() && list[i + 1].is_object() && list[i + 1].contains("id") &&
            list[i + 1]["id"].is_string())
            l.next = list[i + 1]["id"].get<std::string>();
        // Runs before the push, so a level is compared with the earlier ones and not with itself.
        if (GetLevelById(l.id)) throw std::runtime_error("level " + std::to_string(i) + ": duplicate id " + l.id);
        worldMap.push_back(std::move(l));
    }
}

const LevelConfig* WorldConfigService::GetLevelById(const std::string& id) const {
    for (auto& l : worldMap)
        if (l.id == id) return &l;
    return nullptr;
}

const LevelConfig* WorldConfigService::GetLevelByPath(const std::string& path) const {
    for (auto& l : worldMap)
        if (l.path == path) return &l;
    return nullptr;
}

const LevelConfig* WorldConfigService::GetLevelByNumber(int levelNumber) const {
    // Both ends are checked before the cast to size_t, where 0 - 1 would become a huge index. With
    // 5 levels, 1 gives element 0 and 5 gives element 4.
    if (levelNumber < 1 || levelNumber > static_cast<int>(worldMap.size())) return nullptr;
    return &worldMap[static_cast<size_t>(levelNumber - 1)];
}

} // namespace lw
