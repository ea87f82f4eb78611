/*
 * Converts a level entry to and from JSON and supplies the placeholder entry. Unset texts are
 * written as null, and reading treats null like a missing member, so a level that is written and
 * read back compares equal.
 */
#include "game/state/LevelConfig.h"

namespace lw {

// The unset path is what makes IsPlaceholder true; the id plays no part in that test.
LevelConfig LevelConfig::Placeholder() {
    LevelConfig l;
    l.id = "dummy";
    return l;
}

static nlohmann::ordered_json OptionalText(const std::optional<std::string>& s) {
    return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json LevelConfig::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["id"] = id;
    j["path"] = OptionalText(path);
    j["next"] = OptionalText(next);
    j["cutscene"] = OptionalText(cutscene);
    j["world"] = world;
    j["index"] = index;
    return j;
}

static std::optional<std::string> ReadOptionalText(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    return it->get<std::string>();
}

LevelConfig LevelConfig::FromJson(const nlohmann::json& j) {
    // find on a value that is not an object just returns end(), so without this check an array or
    // a number would pass as a level full of defaults.
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "level is not an object", &j);
    LevelConfig l;
    if (auto it = j.find("id"); it != j.end() && !it->is_null()) l.id = it->get<std::string>();
    l.path = ReadOptionalText(j, "path");
    l.next = ReadOptionalText(j, "next");
    l.cutscene = ReadOptionalText(j, "cutscene");
    // Null is not skipped for the two numbers as it is for the texts: get<int> throws on it.
    if (auto it = j.find("world"); it != j.end()) l.world = it->get<int>();
    if (auto it = j.find("index"); it != j.end()) l.index = it->get<int>();
    return l;
}

} // namespace lw
