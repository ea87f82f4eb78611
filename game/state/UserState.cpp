/*
 * Turns the player's remembered state into one JSON text and back, and looks after the per-level
 * progress entries and the progress markers. Writing puts out the members one after another.
 * Reading starts from a default state and overwrites just those members whose stored values pass a
 * type and range check, collecting a text for each rejected value when the caller passes a list.
 * The key strings in ToJson and FromJson must stay the same on both sides, because a key that is
 * not found is passed over silently and its member falls back to the default.
 */
#include "game/state/UserState.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/Resources.h"

namespace lw {

UserState::Progress::Level& UserState::Progress::GetLevel(const std::string& id) {
    for (auto& [key, level] : levels)
        if (key == id) return level;
    // Reached when no key matched, which keeps ids unique in the deque. Appending at the end of a
    // deque does not move its elements, so a Level& handed out earlier survives; a vector could
    // reallocate here and leave it dangling.
    levels.emplace_back(id, Level{});
    return levels.back().second;
}

const UserState::Progress::Level* UserState::Progress::FindLevel(const std::string& id) const {
    for (auto& [key, level] : levels)
        if (key == id) return &level;
    return nullptr;
}

bool UserState::Progress::HasObjectivesCollected() const {
    // An entry alone is not enough, since GetLevel creates entries with an empty list; at least
    // one level must hold a collected id.
    return std::any_of(levels.begin(), levels.end(), [](auto& p) { return !p.second.specialWispsCollected.empty(); });
}

// Adds up the list lengths over the levels: lists of 2, 0 and 3 ids give 5.
int UserState::Progress::AmountObjectivesCollected() const {
    int n = 0;
    for (auto& [key, level] : levels)
        n += static_cast<int>(level.specialWispsCollected.size());
    return n;
}

void UserState::Update(const UserState& s) {
    *this = s;
}

void UserState::AddProgressMarker(const std::string& id) {
    // The check makes repeated calls harmless: adding the same marker twice through here stores it
    // once, and the order of first adding is kept.
    if (!HasProgressMarker(id)) progressMarker.push_back(id);
}

bool UserState::HasProgressMarker(const std::string& id) const {
    return std::find(progressMarker.begin(), progressMarker.end(), id) != progressMarker.end();
}

std::string UserState::ToJson() const {
    using oj = nlohmann::ordered_json;
    oj j = oj::object();
    j["formatVersion"] = formatVersion;
    // An unset language is written as null instead of being left out, and OptionalText turns that
    // null back into an empty optional.
    j["language"] = language ? oj(*language) : oj(nullptr);
    j["sessions"] = sessions;
    j["gameStarts"] = gameStarts;
    j["gameStartedTimestamp"] = gameStartedTimestamp.ToString();
    j["musicActive"] = musicActive;
    j["sfxActive"] = sfxActive;
    // Null stands for no current level; FromJson skips a null here and leaves the optional empty.
    j["currentLevel"] = currentLevel ? currentLevel->ToJson() : oj(nullptr);
    j["showSlideIn"] = showSlideIn;
    j["popupAt"] = popupAt;
    j["slideInAt"] = slideInAt;
    // ordered_json keeps the order of insertion, so the levels are written in the order of the
    // deque.
    oj levelsJson = oj::object();
    for (auto& [id, l] : progress.levels) {
        oj e = oj::object();
        e["specialWispsCollected"] = l.specialWispsCollected;
        e["unlocked"] = l.unlocked;
        e["unlockedAnimationPlayed"] = l.unlockedAnimationPlayed;
        e["started"] = l.started;
        e["finished"] = l.finished;
        levelsJson[id] = std::move(e);
    }
    // The inner braces form a pair that starts with a string, so nlohmann builds an object
    // {"levels": {...}} here and not an array.
    j["progress"] = oj{{"levels", std::move(levelsJson)}};
    // Stored as the enum's number, so renumbering the enumerators would change the meaning of
    // saved states; FromJson accepts 0 to 3.
    j["difficulty"] = static_cast<int>(difficulty);
    j["progressMarker"] = progressMarker;
    // Without arguments dump() gives compact text on a single line, and it throws if a string is
    // not valid UTF-8.
    return j.dump();
}

namespace {

// Reads the stored record member by member: a member of the wrong type or out of range keeps its default and is
// named in problems, so one damaged value never costs the rest of the progress.
class FieldReader {
public:
    explicit FieldReader(std::vector<std::string>* problems) : _problems(problems) {}

    // Callers pass where as a prefix that already ends in a dot, or empty at the top level, so
    // "currentLevel." and "world" become "currentLevel.world is out of range". With no list the
    // text is dropped, but the value is rejected all the same.
    void Problem(const std::string& where, const char* what) {
        if (_problems) _problems->push_back(where + " " + what);
    }

    void Bool(const nlohmann::json& j, const char* key, bool& out, const std::string& where) {
        auto it = j.find(key);
        // A missing key is no problem: the member keeps its default and nothing is reported. The
        // other readers treat it the same way.
        if (it == j.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else Problem(where + key, "is not a boolean");
    }

    // Integers within [low, high]; a fraction, text or anything outside keeps the default.
    void Int(const nlohmann::json& j, const char* key, int& out, const std::string& where, long long low = 0,
             long long high = std::numeric_limits<int>::max()) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // Tested first because is_number_integer() is also true for unsigned values. The upper
        // bound is compared as unsigned before any cast: 18446744073709551615 cast to long long
        // would become -1 and could pass a negative low. This needs a high that is not negative. A
        // difficulty of 5 with the range 0 to 3 fails here and falls through to the range message,
        // while 2.0 is a float and ends as "is not an integer".
        if (it->is_number_unsigned()) {
            const auto v = it->get<unsigned long long>();
            if (v <= static_cast<unsigned long long>(high) && static_cast<long long>(v) >= low) {
                out = static_cast<int>(v);
                return;
            }
        } else if (it->is_number_integer()) {
            const auto v = it->get<long long>();
            if (v >= low && v <= high) {
                out = static_cast<int>(v);
                return;
            }
        } else {
            Problem(where + key, "is not an integer");
            return;
        }
        Problem(where + key, "is out of range");
    }

    void OptionalText(const nlohmann::json& j, const char* key, std::optional<std::string>& out,
                      const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // Null is a valid value that clears the member, whereas a wrong type leaves it as it was.
        if (it->is_null()) out = std::nullopt;
        else if (it->is_string()) out = it->get<std::string>();
        else Problem(where + key, "is not a text or null");
    }

    // A list of texts; entries that are not texts are dropped, the others kept.
    void TextList(const nlohmann::json& j, const char* key, std::vector<std::string>& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_array()) {
            Problem(where + key, "is not a list");
            return;
        }
        // Gathered apart and moved over at the end, so the stored list replaces the old one
        // instead of adding to it. A list with no usable entry therefore gives an empty result.
        std::vector<std::string> values;
        for (const auto& e : *it) {
            if (e.is_string()) values.push_back(e.get<std::string>());
            else Problem(where + key, "holds an entry that is not a text");
        }
        out = std::move(values);
    }

private:
    std::vector<std::string>* _problems;
};

// Level ids and scene paths come back from the store and are later used to find files, so they must be
// resource paths that stay inside the assets.
bool UsableId(const std::string& id) { return Resources::IsSafePath(id, false); }

std::optional<LevelConfig> ReadLevel(const nlohmann::json& j, FieldReader& read) {
    if (!j.is_object()) {
        read.Problem("currentLevel", "is not an object");
        return std::nullopt;
    }
    LevelConfig l;
    // The id goes through a temporary optional because OptionalText needs one; a null or missing
    // id leaves the level's own default in place.
    std::optional<std::string> id;
    read.OptionalText(j, "id", id, "currentLevel.");
    if (id) l.id = *id;
    read.OptionalText(j, "path", l.path, "currentLevel.");
    read.OptionalText(j, "next", l.next, "currentLevel.");
    read.OptionalText(j, "cutscene", l.cutscene, "currentLevel.");
    // The lower bound is widened from the default 0, so negative world and index numbers are
    // accepted as well.
    read.Int(j, "world", l.world, "currentLevel.", std::numeric_limits<int>::min());
    read.Int(j, "index", l.index, "currentLevel.", std::numeric_limits<int>::min());
    // Unset and empty texts pass. One unusable path discards the whole level, not just that
    // member, so the state comes back with no current level.
    for (const std::optional<std::string>* text : {&l.path, &l.next, &l.cutscene}) {
        if (*text && !text->value().empty() && !UsableId(text->value())) {
            read.Problem("currentLevel", "names a path outside the assets");
            return std::nullopt;
        }
    }
    return l;
}

} // namespace

UserState UserState::FromJson(const std::string& text, std::vector<std::string>* problems) {
    // Malformed text throws from parse itself, with an exception derived from std::exception.
    // Valid JSON of another kind, such as [1], gets past it and is caught by the next check.
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("user state is not a JSON object");
    FieldReader read(problems);
    UserState s;
    read.Int(j, "formatVersion", s.formatVersion, "");
    read.OptionalText(j, "language", s.language, "");
    read.Int(j, "sessions", s.sessions, "");
    read.Int(j, "gameStarts", s.gameStarts, "");
    if (auto it = j.find("gameStartedTimestamp"); it != j.end()) {
        // A value that is not a string is treated like a text that cannot be parsed: both give an
        // empty optional and the same message, and the default timestamp stays.
        auto d = it->is_string() ? LocalDateTime::Parse(it->get<std::string>()) : std::nullopt;
        if (d) s.gameStartedTimestamp = *d;
        else read.Problem("gameStartedTimestamp", "is not a date");
    }
    read.Bool(j, "musicActive", s.musicActive, "");
    read.Bool(j, "sfxActive", s.sfxActive, "");
    if (auto it = j.find("currentLevel"); it != j.end() && !it->is_null()) s.currentLevel = ReadLevel(*it, read);
    read.Bool(j, "showSlideIn", s.showSlideIn, "");
    read.Int(j, "popupAt", s.popupAt, "");
    read.Int(j, "slideInAt", s.slideInAt, "");
    if (auto it = j.find("progress"); it != j.end() && !it->is_null()) {
        // A missing or null "levels" matches none of the branches below and leaves the progress
        // empty without a message.
        auto lv = it->is_object() ? it->find("levels") : it->end();
        if (!it->is_object()) {
            read.Problem("progress", "is not an object");
        } else if (lv != it->end() && !lv->is_null() && !lv->is_object()) {
            read.Problem("progress.levels", "is not an object");
        } else if (lv != it->end() && !lv->is_null()) {
            for (auto& [id, e] : lv->items()) {
                const std::string where = "progress.levels." + id;
                if (!UsableId(id)) {
                    read.Problem(where, "is not a level id");
                    continue;
                }
                if (!e.is_object()) {
                    read.Problem(where, "is not an object");
                    continue;
                }
                // Called after the id and type checks, because GetLevel creates the entry: a
                // rejected element leaves no trace in the progress. From here on a damaged field
                // costs just that field.
                Progress::Level& l = s.progress.GetLevel(id);
                read.TextList(e, "specialWispsCollected", l.specialWispsCollected, where + ".");
                read.Bool(e, "unlocked", l.unlocked, where + ".");
                read.Bool(e, "unlockedAnimationPlayed", l.unlockedAnimationPlayed, where + ".");
                read.Bool(e, "started", l.started, where + ".");
                read.Bool(e, "finished", l.finished, where + ".");
            }
        }
    }
    // Int writes to an int, so the enum passes through a copy that starts at the default. The
    // range is checked before the cast back: a stored 7 is reported and the default difficulty
    // stays.
    int difficulty = static_cast<int>(s.difficulty);
    read.Int(j, "difficulty", difficulty, "", 0, 3);
    s.difficulty = static_cast<Difficulty>(difficulty);
    read.TextList(j, "progressMarker", s.progressMarker, "");
    return s;
}

} // namespace lw
