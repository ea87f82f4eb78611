#pragma once
// LevelConfig: one entry of the level list. Also stored inside the user state as the current level.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace lw {

struct LevelConfig {
    std::string id;
    /// The level scene; null for a placeholder level.
    std::optional<std::string> path;
    /// The id of the following entry; null for the last one.
    std::optional<std::string> next;
    /// The cutscene scene shown before the level; empty for none.
    std::optional<std::string> cutscene;
    int world = 0;
    int index = 0;

    /// The level used where a lookup finds none: id "dummy", everything else null or 0.
    static LevelConfig Placeholder();
    bool IsPlaceholder() const { return !path.has_value(); }
    bool HasCutscene() const { return cutscene.has_value() && !cutscene->empty(); }

    /// {"id", "path", "next", "cutscene", "world", "index"} in that order.
    nlohmann::ordered_json ToJson() const;
    /// Throws nlohmann::json::exception when a member has the wrong type; missing members keep defaults.
    static LevelConfig FromJson(const nlohmann::json& j);

    bool operator==(const LevelConfig&) const = default;
};

} // namespace lw
