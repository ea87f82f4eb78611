// The stored user-state text and the progress helpers.

#include <gtest/gtest.h>

#include "game/state/LocalDateTime.h"
#include "game/state/UserState.h"

namespace lw {
namespace {

// Pins the stored JSON text of UserState and how it is read back. ToJson writes the members in a
// fixed order, and FromJson starts from defaults, skips unknown keys and throws on text that is
// not an object. Given a problem list, it notes a damaged member there and goes on with the rest.
// The later tests cover the date format, the progress entries of the levels and Update, which
// refills an existing state.
TEST(UserStateFormat, WritesMembersInOrderWithInvariantDates) {
    UserState s;
    s.language = "nl";
    s.sessions = 2;
    s.gameStarts = 12;
    s.gameStartedTimestamp = {2026, 7, 3, 14, 5, 9};
    s.sfxActive = false;
    LevelConfig level;
    level.id = "w01_03";
    level.path = "w01_03";
    level.next = "w01_04";
    level.cutscene = "";
    level.world = 1;
    level.index = 2;
    s.currentLevel = level;
    s.popupAt = 7;
    auto& l = s.progress.GetLevel("w01_03");
    l.specialWispsCollected = {"s01", "s03"};
    l.unlocked = true;
    l.started = true;
    s.progress.GetLevel("w01_04").unlocked = true;
    // The enum is stored as its number: Hard appears as 2 in the text below.
    s.difficulty = Difficulty::Hard;
    s.AddProgressMarker("prhmvst");

    EXPECT_EQ(
        s.ToJson(),
        R"({"formatVersion":1,"language":"nl","sessions":2,"gameStarts":12,)"
        R"("gameStartedTimestamp":"07/03/2026 14:05:09","musicActive":true,"sfxActive":false,)"
        R"("currentLevel":{"id":"w01_03","path":"w01_03","next":"w01_04","cutscene":"","world":1,"index":2},)"
        R"("showSlideIn":false,"popupAt":7,"slideInAt":0,"progress":{"levels":{)"
        R"("w01_03":{"specialWispsCollected":["s01","s03"],"unlocked":true,"unlockedAnimationPlayed":false,"started":true,"finished":false},)"
        R"("w01_04":{"specialWispsCollected":[],"unlocked":true,"unlockedAnimationPlayed":false,"started":false,"finished":false}}},)"
        R"("difficulty":2,"progressMarker":["prhmvst"]})");

    // Comparing the two texts covers the members set above in one go, so a value that is written
    // but not read back shows up here.
    UserState back = UserState::FromJson(s.ToJson());
    EXPECT_EQ(back.ToJson(), s.ToJson());
}

// An unset language and level are written as null rather than left out, while the level map and
// the marker list appear empty.
TEST(UserStateFormat, DefaultsAndNulls) {
    EXPECT_EQ(
        UserState().ToJson(),
        R"({"formatVersion":1,"language":null,"sessions":0,"gameStarts":0,)"
        R"("gameStartedTimestamp":"01/01/0001 00:00:00","musicActive":true,"sfxActive":true,"currentLevel":null,)"
        R"("showSlideIn":false,"popupAt":0,"slideInAt":0,"progress":{"levels":{}},"difficulty":0,"progressMarker":[]})");
}

TEST(UserStateFormat, UnknownKeysIgnoredMissingKeysDefault) {
    // Unknown keys come as a plain value, as a nested object and, with stars, inside a level entry
    // that is otherwise read.
    UserState s = UserState::FromJson(R"({"gameStarts": 4, "favouriteColour": "green", "nested": {"a": [1]},
                                          "progress": {"levels": {"w02_01": {"finished": true, "stars": 3}}}})");
    EXPECT_EQ(s.gameStarts, 4);
    // Music defaults to on, so a reader that filled gaps with false would fail here.
    EXPECT_TRUE(s.musicActive);
    EXPECT_FALSE(s.language);
    EXPECT_EQ(s.difficulty, Difficulty::Default);
    ASSERT_NE(s.progress.FindLevel("w02_01"), nullptr);
    EXPECT_TRUE(s.progress.FindLevel("w02_01")->finished);
    EXPECT_FALSE(s.progress.FindLevel("w02_01")->unlocked);

    UserState noProgress = UserState::FromJson(R"({"sessions": 1})");
    EXPECT_TRUE(noProgress.progress.levels.empty());
}

TEST(UserStateFormat, RejectsTextThatIsNoRecord) {
    // The last three are valid JSON, but their top level is not an object.
    for (const char* text : {"", "not json", "{\"a\":", "42", "null", "[1, 2]"})
        EXPECT_ANY_THROW(UserState::FromJson(text)) << text;
}

TEST(UserStateFormat, ReadsFieldByFieldNamingEachDamagedMember) {
    struct Case {
        const char* text;
        const char* problem;
    };
    for (const Case& c : {
             Case{R"({"difficulty": "Hard"})", "difficulty is not an integer"},
             Case{R"({"currentLevel": {"index": "two"}})", "currentLevel.index is not an integer"},
             Case{R"({"progressMarker": [1]})", "progressMarker holds an entry that is not a text"},
             Case{R"({"popupAt": 4294967296})", "popupAt is out of range"},
             Case{R"({"progress": {"levels": []}})", "progress.levels is not an object"},
             Case{R"({"progress": {"levels": {"w01_01": 3}}})", "progress.levels.w01_01 is not an object"},
             Case{R"({"progress": {"levels": {"../x": {}}}})", "progress.levels.../x is not a level id"},
             Case{R"({"progress": {"levels": {"w01_01": {"finished": "yes"}}}})",
                  "progress.levels.w01_01.finished is not a boolean"},
         }) {
        // A fresh list for each text, so the count of one proves that the damage raised no second
        // message.
        std::vector<std::string> problems;
        UserState s = UserState::FromJson(c.text, &problems);
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_EQ(problems[0], c.problem);
    }
    std::vector<std::string> problems;
    UserState s = UserState::FromJson(R"({"progress": {"levels": {"w01_01": {"finished": "yes", "started": true}}}})",
                                      &problems);
    // The damaged finished drops to false alone; started beside it is kept.
    EXPECT_TRUE(s.progress.FindLevel("w01_01")->started);
    EXPECT_FALSE(s.progress.FindLevel("w01_01")->finished);
}

TEST(UserStateFormat, OutOfRangeDifficultyFallsBackToDefault) {
    // 3 still names a difficulty, Explorer, while 9 names none.
    EXPECT_EQ(UserState::FromJson(R"({"difficulty": 9})").difficulty, Difficulty::Default);
    EXPECT_EQ(UserState::FromJson(R"({"difficulty": 3})").difficulty, Difficulty::Explorer);
}

TEST(UserStateFormat, DatesReadAndWrite) {
    struct Case {
        const char* text;
        bool ok;
    };
    // 2024 is a leap year and 2025 is not, so 29 February passes only in the first. Month 13, hour
    // 24, a missing leading zero and the year-first form are refused too.
    for (const Case& c :
         {Case{"07/03/2026 14:05:09", true}, Case{"02/29/2024 00:00:00", true}, Case{"01/01/0001 00:00:00", true},
          Case{"02/29/2025 00:00:00", false}, Case{"13/01/2026 00:00:00", false}, Case{"07/03/2026 24:00:00", false},
          Case{"7/3/2026 14:05:09", false}, Case{"2026-07-03T14:05:09", false}}) {
        auto d = LocalDateTime::Parse(c.text);
        EXPECT_EQ(d.has_value(), c.ok) << c.text;
        if (d) {
            EXPECT_EQ(d->ToString(), c.text);
        }
    }
}

TEST(UserStateProgress, LevelsMarkersAndCounts) {
    UserState s;
    EXPECT_FALSE(s.progress.HasObjectivesCollected());
    auto& fresh = s.progress.GetLevel("w03_05");
    EXPECT_FALSE(fresh.unlocked);
    // GetLevel adds a locked entry when the id is new, and that entry is written out even with
    // nothing collected.
    EXPECT_EQ(s.progress.levels.size(), 1u);
    EXPECT_NE(s.ToJson().find("\"w03_05\""), std::string::npos);

    fresh.specialWispsCollected = {"s01"};
    s.progress.GetLevel("w01_01").specialWispsCollected = {"s02", "s03"};
    EXPECT_TRUE(s.progress.HasObjectivesCollected());
    EXPECT_EQ(s.progress.AmountObjectivesCollected(), 3);
    EXPECT_EQ(s.progress.GetLevel("w01_01").AllCollectedIds(), (std::vector<std::string>{"s02", "s03"}));
    // References handed out earlier stay valid while entries are added.
    for (int i = 0; i < 50; ++i)
        s.progress.GetLevel("x" + std::to_string(i));
    // fresh was taken before 51 more entries went in; a container that moved its entries would
    // leave it dangling.
    EXPECT_EQ(fresh.specialWispsCollected.size(), 1u);

    s.AddProgressMarker("prhmvst");
    s.AddProgressMarker("prhmvst");
    // A marker added twice is stored once.
    EXPECT_EQ(s.progressMarker.size(), 1u);
    EXPECT_TRUE(s.HasProgressMarker("prhmvst"));
}

TEST(UserStateProgress, UpdateKeepsIdentity) {
    UserState shared;
    UserState* address = &shared;
    UserState loaded = UserState::FromJson(R"({"gameStarts": 9, "language": "de"})");
    // Update copies the values into the object that is already there, so code holding a reference
    // to it sees the new state.
    shared.Update(loaded);
    EXPECT_EQ(address, &shared);
    EXPECT_EQ(shared.gameStarts, 9);
    EXPECT_EQ(shared.language, "de");
}

} // namespace
} // namespace lw
