#pragma once
// StorageService: the game's values in the preference store, each under "KVS_" + its identifier. Every write
// reaches the disk before Save returns.

#include <optional>
#include <string>

namespace lw {

class StorageService {
public:
    static constexpr const char* KEY_FORMAT_STRING = "KVS_{0}";

    /// The stored text, or nullopt when the store has no key for id.
    std::optional<std::string> Load(const std::string& id);
    void Save(const std::string& id, const std::string& data);
    std::string IdToKey(const std::string& id) const;
};

} // namespace lw
