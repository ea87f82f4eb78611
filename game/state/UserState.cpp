#include "game/state/UserState.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace lw {

UserState::Progress::Level& UserState::Progress::GetLevel(const std::string& id) {
    for (auto& [key, level] : levels)
        if (key == id) return level;
    levels.emplace_back(id, Level{});
    return levels.back().second;
}

const UserState::Progress::Level* UserState::Progress::FindLevel(const std::string& id) const {
    for (auto& [key, level] : levels)
        if (key == id) return &level;
    return nullptr;
}

bool UserState::Progress::HasObjectivesCollected() const {
    return std::any_of(levels.begin(), levels.end(), [](auto& p) { return !p.second.specialWispsCollected.empty(); });
}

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
    if (!HasProgressMarker(id)) progressMarker.push_back(id);
}

bool UserState::HasProgressMarker(const std::string& id) const {
    return std::find(progressMarker.begin(), progressMarker.end(), id) != progressMarker.end();
}

std::string UserState::ToJson() const {
    using oj = nlohmann::ordered_json;
    oj j = oj::object();
    j["formatVersion"] = formatVersion;
    j["language"] = language ? oj(*language) : oj(nullptr);
    j["sessions"] = sessions;
    j["gameStarts"] = gameStarts;
    j["gameStartedTimestamp"] = gameStartedTimestamp.ToString();
    j["musicActive"] = musicActive;
    j["sfxActive"] = sfxActive;
    j["currentLevel"] = currentLevel ? currentLevel->ToJson() : oj(nullptr);
    j["showSlideIn"] = showSlideIn;
    j["popupAt"] = popupAt;
    j["slideInAt"] = slideInAt;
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
    j["progress"] = oj{{"levels", std::move(levelsJson)}};
    j["difficulty"] = static_cast<int>(difficulty);
    j["progressMarker"] = progressMarker;
    return j.dump();
}

namespace {

template <class T> void Read(const nlohmann::json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) out = it->get<T>();
}

// Strict booleans and integers: a number where a boolean belongs (or text where a number belongs) is a
// malformed record, not a value to guess at.
void ReadBool(const nlohmann::json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_boolean()) throw std::runtime_error(std::string("member ") + key + " is not a boolean");
    out = it->get<bool>();
}

void ReadInt(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number_integer()) throw std::runtime_error(std::string("member ") + key + " is not an integer");
    out = it->get<int>();
}

} // namespace

UserState UserState::FromJson(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("user state is not a JSON object");
    UserState s;
    ReadInt(j, "formatVersion", s.formatVersion);
    if (auto it = j.find("language"); it != j.end())
        s.language = it->is_null() ? std::nullopt : std::optional<std::string>(it->get<std::string>());
    ReadInt(j, "sessions", s.sessions);
    ReadInt(j, "gameStarts", s.gameStarts);
    if (auto it = j.find("gameStartedTimestamp"); it != j.end()) {
        auto d = LocalDateTime::Parse(it->get<std::string>());
        if (!d) throw std::runtime_error("gameStartedTimestamp is not a date: " + it->get<std::string>());
        s.gameStartedTimestamp = *d;
    }
    ReadBool(j, "musicActive", s.musicActive);
    ReadBool(j, "sfxActive", s.sfxActive);
    if (auto it = j.find("currentLevel"); it != j.end())
        s.currentLevel = it->is_null() ? std::nullopt : std::optional<LevelConfig>(LevelConfig::FromJson(*it));
    ReadBool(j, "showSlideIn", s.showSlideIn);
    ReadInt(j, "popupAt", s.popupAt);
    ReadInt(j, "slideInAt", s.slideInAt);
    if (auto it = j.find("progress"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) throw std::runtime_error("progress is not an object");
        if (auto lv = it->find("levels"); lv != it->end() && !lv->is_null()) {
            if (!lv->is_object()) throw std::runtime_error("progress.levels is not an object");
            for (auto& [id, e] : lv->items()) {
                if (!e.is_object()) throw std::runtime_error("level entry " + id + " is not an object");
                Progress::Level& l = s.progress.GetLevel(id);
                Read(e, "specialWispsCollected", l.specialWispsCollected);
                ReadBool(e, "unlocked", l.unlocked);
                ReadBool(e, "unlockedAnimationPlayed", l.unlockedAnimationPlayed);
                ReadBool(e, "started", l.started);
                ReadBool(e, "finished", l.finished);
            }
        }
    }
    int difficulty = static_cast<int>(s.difficulty);
    ReadInt(j, "difficulty", difficulty);
    s.difficulty = difficulty >= 0 && difficulty <= 3 ? static_cast<Difficulty>(difficulty) : Difficulty::Default;
    Read(j, "progressMarker", s.progressMarker);
    return s;
}

} // namespace lw
