/*
 * Reads and writes one preference, whose key Format builds as "Rating_appVersionReviewed".
 */
#include "game/ui/ReviewState.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace lw {

std::string ReviewState::GetAppVersionReviewed() {
    const std::string key = Format(KEY_FORMAT_STRING, APP_VERSION_REVIEWED);
    PreferenceStore& store = PreferenceStore::Default();
    // An absent record returns before the log line, so the log speaks of loading only when there
    // is something to load.
    if (!store.HasKey(key)) return "-1";
    Log::Info("[StorageService::Load] Loading data for key = {0}", key);
    return store.GetString(key, "-1");
}

void ReviewState::SetAppVersionReviewed(const std::string& version) {
    const std::string key = Format(KEY_FORMAT_STRING, APP_VERSION_REVIEWED);
    Log::Info("[StorageService::Save] Saving data with key = {0}", key);
    PreferenceStore& store = PreferenceStore::Default();
    store.SetString(key, version);
    // Flushed within the call, so callers need no flush of their own.
    store.Flush();
}

} // namespace lw
