/*
 * Loads JSON resources and serves single values of the global table by id. ParseGlobal copies the
 * array into globalMap, keeping each value as JSON, and the getters turn a value into text before
 * they parse it. A number and a string that holds the same number therefore read alike. Until the
 * table has been loaded, the getters return their defaults.
 */
#include "game/state/ConfigService.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace lw {

std::shared_ptr<const nlohmann::json> LoadConfigResource(const std::string& configName, const char* warning) {
    const std::string path = "config/" + configName;
    if (Resources::FindFile(path, {".json", ".txt", ""}).empty()) {
        Log::Warning(warning, configName);
        return nullptr;
    }
    return Resources::LoadJson(path);
}

void ConfigService::LoadConfigFiles() {
    ParseGlobal();
}

std::shared_ptr<const nlohmann::json> ConfigService::LoadConfig(const std::string& configName) {
    return LoadConfigResource(configName, "[ConfigService::LoadConfig] Failed to load config={0}");
}

void ConfigService::ParseGlobal() {
    global = LoadConfig("global");
    // Emptied before the test, so a reload that fails leaves no old values behind.
    globalMap.clear();
    if (!global || !global->is_array()) return;
    for (auto& e : *global) {
        // One bad entry is skipped; the rest of the table still counts.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("value")) continue;
        // When an id is repeated, its last value stays.
        globalMap[e["id"].get<std::string>()] = e["value"];
    }
}

static std::string TextForm(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

int ConfigService::GetGlobalInt(const std::string& id, int defaultValue) const {
    auto it = globalMap.find(id);
    if (it == globalMap.end()) return defaultValue;
    std::string t = TextForm(it->second);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be used up: "12" gives 12, while "12px" and "1.5" stop early and give 0.
    // A number too large for int gives 0 too, not defaultValue.
    return ec == std::errc() && end == t.data() + t.size() ? value : 0;
}

float ConfigService::GetGlobalFloat(const std::string& id, float defaultValue) const {
    auto it = globalMap.find(id);
    if (it == globalMap.end()) return defaultValue;
    std::string t = TextForm(it->second);
    float value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // "2" and "2.0" both give 2; "2s" gives 0.
    return ec == std::errc() && end == t.data() + t.size() ? value : 0;
}

std::string ConfigService::GetGlobalString(const std::string& id, const std::string& defaultValue) const {
    auto it = globalMap.find(id);
    return it == globalMap.end() ? defaultValue : TextForm(it->second);
}

} // namespace lw
