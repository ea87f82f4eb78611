/*
 * Keeps achievement progress as text in a preference store and detects the report that first takes
 * it to 100. Activate has to run before Authenticate, which copies the active flag, and reports
 * fail until both have run. An unlock is queued and raised as an event before the caller's
 * callback runs.
 */
#include "engine/platform/LocalGameService.h"

#include <algorithm>
#include <charconv>

#include "engine/platform/PreferenceStore.h"

namespace lw {

PreferenceStore& LocalGameService::Store() { return _store ? *_store : PreferenceStore::Default(); }

void LocalGameService::Authenticate(std::function<void(bool)> onFinished) {
    // There is no account to reach: a started service always has its local player.
    _authenticated = _active;
    if (onFinished) onFinished(_authenticated);
}

double LocalGameService::Progress(const std::string& achievementId) {
    const std::string text = Store().GetString(KEY_PREFIX + achievementId);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that is missing or only partly a number, such as "50x", counts as 0.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return std::clamp(value, 0.0, 100.0);
}

void LocalGameService::ReportProgress(const std::string& achievementId, double percent,
                                      std::function<void(bool)> onFinished) {
    if (!_authenticated || achievementId.empty()) {
        if (onFinished) onFinished(false);
        return;
    }
    const double before = Progress(achievementId);
    // Progress never falls: with 40 stored, a report of 25 stays at 40 and writes nothing.
    const double after = std::max(before, std::clamp(percent, 0.0, 100.0));
    bool stored = true;
    if (after > before) stored = Store().SetString(KEY_PREFIX + achievementId, std::to_string(after));
    if (stored && before < 100.0 && after >= 100.0) {
        _pendingPopups.push_back(achievementId);
        onUnlocked.Raise(achievementId);
    }
    if (onFinished) onFinished(stored);
}

} // namespace lw
