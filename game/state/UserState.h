#pragma once
// UserState: everything remembered about the player between runs, stored whole as one JSON text.

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/state/Difficulty.h"
#include "game/state/LevelConfig.h"
#include "game/state/LocalDateTime.h"

namespace lw {

class UserState {
public:
    static constexpr const char* STORAGE_ID = "user_state";
    static constexpr int FORMAT_VERSION = 1;
    /// Where the original stored text is kept before a damaged record is repaired or replaced.
    static constexpr const char* BACKUP_STORAGE_ID = "user_state_backup";

    class Progress {
    public:
        struct Level {
            std::vector<std::string> specialWispsCollected;
            bool unlocked = false;
            bool unlockedAnimationPlayed = false;
            bool started = false;
            bool finished = false;

            std::vector<std::string> AllCollectedIds() const { return specialWispsCollected; }
            bool operator==(const Level&) const = default;
        };

        /// Level entries by id in the order they were first created; references stay valid as entries are added.
        std::deque<std::pair<std::string, Level>> levels;

        /// The entry for id, created with defaults (and so stored with the next save) when there is none.
        Level& GetLevel(const std::string& id);
        /// The entry for id without creating one.
        const Level* FindLevel(const std::string& id) const;
        bool HasObjectivesCollected() const;
        int AmountObjectivesCollected() const;
    };

    int formatVersion = FORMAT_VERSION;
    std::optional<std::string> language;
    int sessions = 0;
    int gameStarts = 0;
    LocalDateTime gameStartedTimestamp = LocalDateTime::Min();
    bool musicActive = true;
    bool sfxActive = true;
    std::optional<LevelConfig> currentLevel;
    bool showSlideIn = false;
    int popupAt = 0;
    int slideInAt = 0;
    Progress progress;
    Difficulty difficulty = Difficulty::Default;
    std::vector<std::string> progressMarker;

    /// Copies every stored member of newState into this instance, which keeps its identity.
    void Update(const UserState& newState);
    void AddProgressMarker(const std::string& id);
    bool HasProgressMarker(const std::string& id) const;

    /// The stored JSON text, members in declaration order.
    std::string ToJson() const;
    /// A state read from stored text: defaults first, then every known key; unknown keys are ignored. A member of
    /// the wrong type or out of range keeps its default and is described in problems (when given); the rest is
    /// read. Throws std::exception only on text that is not a JSON object.
    static UserState FromJson(const std::string& text, std::vector<std::string>* problems = nullptr);
};

} // namespace lw
