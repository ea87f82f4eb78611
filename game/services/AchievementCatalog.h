#pragma once
// The game's ten achievements: where the global configuration keeps each one's game-service identifier (the
// shipped identifier is the fallback), and the translation keys of its name and description (the config id
// followed by ".name" and ".desc").

#include <string>
#include <vector>

namespace lw {

class ConfigService;

struct AchievementEntry {
    const char* configId;
    const char* fallbackServiceId;
    const char* icon; // sprite reference
};

const std::vector<AchievementEntry>& AchievementCatalog();
/// The game service's identifier of an entry, from config when one is given.
std::string AchievementServiceId(const AchievementEntry& entry, const ConfigService* config);
/// The entry with this game-service identifier, or null.
const AchievementEntry* FindAchievementByServiceId(const std::string& serviceId, const ConfigService* config);

} // namespace lw
