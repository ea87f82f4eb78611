// Fuzz targets for what the game reads back from its own store: the user state record and preference values.

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/LocalGameService.h"
#include "engine/platform/PreferenceStore.h"
#include "game/services/AchievementsService.h"
#include "game/state/UserState.h"
#include "tests/fuzz/FuzzTarget.h"

namespace lw {

// Any text gives a state or a clean refusal; a state read from it writes a record that reads back the same.
LW_FUZZ_TARGET(user_state) {
    std::vector<std::string> problems;
    std::string written;
    try {
        written = UserState::FromJson(std::string(fuzz::Text(data, size)), &problems).ToJson();
    } catch (const std::exception&) {
        return 0; // not a record at all: refused as a whole
    }
    std::vector<std::string> again;
    if (UserState::FromJson(written, &again).ToJson() != written || !again.empty()) std::abort();
    return 0;
}

// A stored value of any bytes comes back as it went in; reading it as a number gives a number or the fallback.
LW_FUZZ_TARGET(preference_value) {
    static PreferenceStore store(":memory:");
    const std::string value(fuzz::Text(data, size));
    if (!store.SetString("value", value) || store.GetString("value") != value) std::abort();
    // A number comes only from text that is exactly a decimal integer.
    const std::int64_t number = store.GetInt("value", -7);
    if (number != -7) {
        const size_t digits = value.find_first_not_of("0123456789", value[0] == '-' ? 1 : 0);
        if (value.empty() || value == "-" || digits != std::string::npos) std::abort();
    }
    std::vector<std::string> problems;
    try {
        UserState::FromJson(value, &problems);
    } catch (const std::exception&) {
    }
    // The achievements' reporting queue is read back from the same kind of stored value.
    store.SetString(AchievementsService::QUEUE_KEY, value);
    AchievementsService achievements(std::make_shared<LocalGameService>(&store), &store);
    achievements.Setup();
    for (const std::string& id : achievements.reportingQueue)
        if (id.size() > value.size()) std::abort();
    return 0;
}

} // namespace lw
