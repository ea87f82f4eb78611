/*
 * Turns identifiers into prefixed keys and passes reads and writes on to the default preference
 * store. Load and Save both build the key with IdToKey, so a value is found under the key it was
 * saved with.
 */
#include "game/state/StorageService.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace lw {

std::string StorageService::IdToKey(const std::string& id) const {
    return Format(KEY_FORMAT_STRING, id);
}

std::optional<std::string> StorageService::Load(const std::string& id) {
    const std::string key = IdToKey(id);
    PreferenceStore& store = PreferenceStore::Default();
    // Keeps a missing key apart from a stored empty text, which InitUserCommand treats
    // differently.
    if (!store.HasKey(key)) return std::nullopt;
    Log::Info("[StorageService::Load] Loading data for key = {0}", key);
    return store.GetString(key);
}

void StorageService::Save(const std::string& id, const std::string& data) {
    const std::string key = IdToKey(id);
    Log::Info("[StorageService::Save] Saving data with key = {0}", key);
    PreferenceStore& store = PreferenceStore::Default();
    store.SetString(key, data);
    store.Flush();
}

} // namespace lw
