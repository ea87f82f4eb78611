#pragma once
// ConfigService: the table of global values from "config/global" (an array of {"id", "value"}).

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace lw {

/// The parsed resource "config/" + configName; null, with the warning (one {0} for the name), when missing.
std::shared_ptr<const nlohmann::json> LoadConfigResource(const std::string& configName, const char* warning);

class ConfigService {
public:
    void LoadConfigFiles();
    /// The parsed resource "config/" + configName, or null (with a warning) when there is none.
    std::shared_ptr<const nlohmann::json> LoadConfig(const std::string& configName);
    void ParseGlobal();

    /// defaultValue when id is absent; else the value's text read as a decimal integer (0 when it is not one).
    int GetGlobalInt(const std::string& id, int defaultValue) const;
    float GetGlobalFloat(const std::string& id, float defaultValue) const;
    /// The value's text (a string without quotes), or defaultValue.
    std::string GetGlobalString(const std::string& id, const std::string& defaultValue) const;

    std::shared_ptr<const nlohmann::json> global;
    std::map<std::string, nlohmann::json> globalMap;
};

} // namespace lw
