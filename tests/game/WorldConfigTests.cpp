// The shipped level list, lookups, partial parse failures and the global table.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/state/ConfigService.h"
#include "game/state/WorldConfigService.h"
#include "tests/support/EngineFixture.h"

namespace lw {
namespace {

// Checks how the level list and the global table turn parsed JSON into lookups, and what stays
// usable when that JSON is bad or absent. Tests either load files through LoadConfigFiles or put
// JSON straight into configMap and call ParseWorldmap, which leaves the file system out. Values
// for the global table are likewise loaded or set in globalMap directly. Services are built inside
// the tests, so no levels or values carry over between them.
class WorldConfigTest : public test::EngineFixture {};

TEST_F(WorldConfigTest, ShippedListHasFortyOneLevelsInPlayOrder) {
    WorldConfigService w;
    w.LoadConfigFiles();
    const auto& levels = w.GetWorldMap();
    // The index below is computed, so a wrong size has to end the test here. World 2, level 3 is
    // read from (2 - 1) * 10 + 3 - 1 = 12, and 4 * 10 levels plus the credits make 41.
    ASSERT_EQ(levels.size(), 41u);
    for (int world = 1; world <= 4; ++world)
        for (int n = 1; n <= 10; ++n) {
            const auto& l = levels[static_cast<size_t>((world - 1) * 10 + n - 1)];
            char id[8];
            std::snprintf(id, sizeof id, "w%02d_%02d", world, n);
            EXPECT_EQ(l.id, id);
            EXPECT_EQ(l.world, world);
        }
    EXPECT_EQ(levels.back().id, "credits");
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].index, static_cast<int>(i));
        if (i + 1 < levels.size())
            EXPECT_EQ(levels[i].next, levels[i + 1].id);
        else
            EXPECT_FALSE(levels[i].next);
    }
    int cutscenes = 0;
    for (auto& l : levels)
        cutscenes += l.HasCutscene();
    // Four of the five are the world openers checked next; the fifth lies elsewhere in the list.
    EXPECT_EQ(cutscenes, 5);
    for (const char* first : {"w01_01", "w02_01", "w03_01", "w04_01"})
        EXPECT_TRUE(w.GetLevelById(first)->HasCutscene());
    EXPECT_FALSE(w.GetLevelById("w01_02")->HasCutscene());
}

TEST_F(WorldConfigTest, LookupsByNumberIdAndPath) {
    WorldConfigService w;
    w.configMap["world"] = std::make_shared<nlohmann::json>(nlohmann::json::parse(R"([
        {"id": "a", "path": "shared", "cutscene": "", "world": 1},
        {"id": "b", "path": "shared", "cutscene": "c1", "world": 1},
        {"id": "c", "path": "own", "cutscene": "", "world": 2}])"));
    w.ParseWorldmap();
    // Numbers count from 1, so three levels answer to 1, 2 and 3, and values on either side give
    // null rather than wrap or clamp.
    EXPECT_EQ(w.GetLevelByNumber(1)->id, "a");
    EXPECT_EQ(w.GetLevelByNumber(3)->id, "c");
    EXPECT_EQ(w.GetLevelByNumber(0), nullptr);
    EXPECT_EQ(w.GetLevelByNumber(4), nullptr);
    EXPECT_EQ(w.GetLevelByNumber(-2), nullptr);
    // Levels a and b share this path, and the earlier one in the list wins.
    EXPECT_EQ(w.GetLevelByPath("shared")->id, "a");
    EXPECT_EQ(w.GetLevelById("missing"), nullptr);
    EXPECT_EQ(w.GetLevelById("b")->cutscene, "c1");
}

TEST_F(WorldConfigTest, ParseStopsAtTheFirstBadElement) {
    struct Case {
        const char* bad;
        const char* why;
    };
    const Case cases[] = {
        {R"({"path": "p", "cutscene": "", "world": 1})", "no id"},
        {R"({"id": "x", "cutscene": "", "world": 1})", "no path"},
        {R"({"id": "x", "path": "p", "world": 1})", "no cutscene"},
        {R"({"id": "x", "path": "p", "cutscene": ""})", "no world"},
        {R"({"id": "x", "path": "p", "cutscene": "", "world": "1"})", "world as text"},
        {R"({"id": 5, "path": "p", "cutscene": "", "world": 1})", "id as number"},
        {R"({"id": "a", "path": "p", "cutscene": "", "world": 1})", "duplicate id"},
        {R"("just text")", "not an object"},
    };
    for (const Case& c : cases) {
        WorldConfigService w;
        // The bad element sits third of four, so the result tells apart dropping everything,
        // skipping the bad one and stopping at it. Only stopping leaves a and b without z.
        std::string text = std::string(R"([{"id": "a", "path": "pa", "cutscene": "", "world": 1},
                                            {"id": "b", "path": "pb", "cutscene": "", "world": 1}, )") +
                           c.bad + R"(, {"id": "z", "path": "pz", "cutscene": "", "world": 1}])";
        w.configMap["world"] = std::make_shared<nlohmann::json>(nlohmann::json::parse(text));
        EXPECT_ANY_THROW(w.ParseWorldmap()) << c.why;
        ASSERT_EQ(w.GetWorldMap().size(), 2u) << c.why;
        EXPECT_EQ(w.GetLevelById("z"), nullptr) << c.why;
        EXPECT_NE(w.GetLevelById("b"), nullptr) << c.why;
    }
}

TEST_F(WorldConfigTest, MissingFileIsWarnedAndStartUpGoesOn) {
    Resources::SetRoots({LW_TEST_DATA});
    WorldConfigService w;
    EXPECT_ANY_THROW(w.LoadConfigFiles());
    EXPECT_TRUE(w.GetWorldMap().empty());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[WorldConfigService::LoadConfig] Failed to load config=world"));
    // No throw is expected here: unlike the world list above, a missing global file leaves just a
    // warning and an empty table.
    ConfigService c;
    c.LoadConfigFiles();
    EXPECT_TRUE(c.globalMap.empty());
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[ConfigService::LoadConfig] Failed to load config=global"));
}

TEST_F(WorldConfigTest, GlobalValuesAsNumbersAndText) {
    ConfigService c;
    c.LoadConfigFiles();
    EXPECT_EQ(c.GetGlobalString("achievement.world1", "?"), "lw_world_1");
    EXPECT_EQ(c.GetGlobalString("nope", "fallback"), "fallback");
    c.globalMap["n"] = 12;
    c.globalMap["t"] = "34";
    c.globalMap["f"] = 2.5;
    c.globalMap["bad"] = "twelve";
    EXPECT_EQ(c.GetGlobalInt("n", -1), 12);
    EXPECT_EQ(c.GetGlobalInt("t", -1), 34);
    // Text that is no number gives 0, and so does the fraction 2.5 read as an int; the default of
    // -1 comes back for a key that is absent.
    EXPECT_EQ(c.GetGlobalInt("bad", -1), 0);
    EXPECT_EQ(c.GetGlobalInt("f", -1), 0);
    EXPECT_EQ(c.GetGlobalInt("absent", -1), -1);
    EXPECT_FLOAT_EQ(c.GetGlobalFloat("f", -1), 2.5f);
    EXPECT_FLOAT_EQ(c.GetGlobalFloat("bad", -1), 0);
    EXPECT_EQ(c.GetGlobalString("n", ""), "12");
}

} // namespace
} // namespace lw
