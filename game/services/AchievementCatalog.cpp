/*
 * Keeps a fixed table and turns its entries into service identifiers; the lookup resolves entry
 * after entry the same way, so a configured identifier is matched in place of the shipped one.
 */
#include "game/services/AchievementCatalog.h"

#include "game/state/ConfigService.h"

namespace lw {

const std::vector<AchievementEntry>& AchievementCatalog() {
    // Built on the first call and kept until the program ends, so entry pointers handed out by the
    // lookup stay valid.
    static const std::vector<AchievementEntry> entries = {
        {"achievement.world1", "lw_world_1", "ui/achievement_world1"},
        {"achievement.world2", "lw_world_2", "ui/achievement_world2"},
        {"achievement.world3", "lw_world_3", "ui/achievement_world3"},
        {"achievement.world4", "lw_world_4", "ui/achievement_world4"},
        {"achievement.credits", "lw_credits", "ui/achievement_credits"},
        {"achievement.soundtrack", "lw_soundtrack", "ui/achievement_soundtrack"},
        {"achievement.collect1", "lw_collect_1", "ui/achievement_collect"},
        {"achievement.collect5", "lw_collect_5", "ui/achievement_collect"},
        {"achievement.collect15", "lw_collect_15", "ui/achievement_collect"},
        {"achievement.collect100", "lw_collect_100", "ui/achievement_collect"},
    };
    return entries;
}

std::string AchievementServiceId(const AchievementEntry& entry, const ConfigService* config) {
    return config ? config->GetGlobalString(entry.configId, entry.fallbackServiceId) : entry.fallbackServiceId;
}

const AchievementEntry* FindAchievementByServiceId(const std::string& serviceId, const ConfigService* config) {
    // If two entries resolve to the same identifier, the earlier one in the table is returned.
    for (const auto& e : AchievementCatalog())
        if (AchievementServiceId(e, config) == serviceId) return &e;
    return nullptr;
}

} // namespace lw
