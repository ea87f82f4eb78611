// The works' hopper hall: each hopper hangs its rocks under the roof just ahead of its trigger column, a trough
// in the floor under them keeps them where they fall, the hall is one hard passage with its flower before it,
// and the guide's easy line runs under the rocks and over the troughs.

#include <gtest/gtest.h>

#include "game/world/LevelAssembler.h"
#include "game/world/LevelLint.h"
#include "tests/game/PieceLint.h"

namespace lw {
namespace {

using json = nlohmann::json;

json HopperLevel(int hoppers, bool flower) {
    json source = json::parse(R"({
      "id": "hopper_case",
      "course": { "floor": -4, "ceiling": 4, "wispSpacing": 8, "pieces": [
        { "piece": "start" }, { "piece": "run", "length": 24 }, { "piece": "chamber", "length": 30, "special": true },
        { "piece": "hopper" }, { "piece": "run", "length": 14 }, { "piece": "fork", "length": 32, "flower": true },
        { "piece": "chamber", "length": 28, "special": true }, { "piece": "run", "length": 16 } ] }
    })");
    json& hopper = source["course"]["pieces"][3];
    hopper["hoppers"] = hoppers;
    hopper["length"] = 12 + 9 * hoppers;
    hopper["flower"] = flower;
    return source;
}

std::vector<std::string> LintErrors(const LevelAssembly& level) {
    return test::LintErrors("hopper_case", level);
}

TEST(HopperPiece, RocksHangUnderTheRoofOverTroughsAndTheLineRunsBetween) {
    for (int hoppers : {1, 2, 3}) {
        SCOPED_TRACE(hoppers);
        LevelAssembly level = AssembleLevel(HopperLevel(hoppers, true), "hopper_case");
        ASSERT_EQ(LintErrors(level), std::vector<std::string>{});
        int found = 0;
        for (const LevelPlacement& p : level.layout.placements) {
            if (p.templatePath != "Prefabs/Level/FallingRocks") continue;
            ++found;
            // The template's rocks hang 1.7-3.7 units right of the trigger and 3.6-3.9 units above it.
            const float rockX = p.at.x + 2.7f, rockTop = p.at.y + 3.9f + 0.5f;
            auto roof = level.layout.CeilingAt(rockX), floor = level.layout.FloorAt(rockX);
            ASSERT_TRUE(roof && floor);
            EXPECT_LT(rockTop, *roof) << "the rocks hang free of the roof";
            EXPECT_LT(*floor, -4.9f) << "a trough under the hopper";
            // The trigger column reaches from the floor to the roof, so nothing flies past it.
            auto columnFloor = level.layout.FloorAt(p.at.x), columnRoof = level.layout.CeilingAt(p.at.x);
            ASSERT_TRUE(columnFloor && columnRoof);
            EXPECT_LT(p.at.y - 4.5f, *columnFloor + 0.5f);
            EXPECT_GT(p.at.y + 4.5f, *columnRoof - 0.5f);
        }
        EXPECT_EQ(found, hoppers);
        ASSERT_EQ(level.layout.passages.size(), 1u);
        EXPECT_EQ(level.layout.passages[0].kind, "hopper");
    }
}

TEST(HopperPiece, AHallWithoutItsFlowerIsRefusedByTheLint) {
    LevelAssembly level = AssembleLevel(HopperLevel(2, false), "hopper_case");
    bool named = false;
    for (const std::string& e : LintErrors(level)) named = named || e.find("passage") != std::string::npos;
    EXPECT_TRUE(named) << "the hall's rocks count as a hard passage that wants a flower before it";
}

} // namespace
} // namespace lw
