// The water pieces of the level language: a current is one body of water under a roof that dips below its
// surface, with the easy line clear of the rock all the way out; a reversing stretch's leaning far wall keeps its
// zone reaching the wall; a pool's shore lays its far bank back. Their options change nothing when left out.

#include <gtest/gtest.h>

#include "game/world/LevelAssembler.h"
#include "game/world/LevelCourse.h"
#include "game/world/LevelLint.h"
#include "tests/game/PieceLint.h"

namespace lw {
namespace {

using json = nlohmann::json;

json WaterCourse(const json& water) {
    json source = json::parse(R"({
      "id": "water_case",
      "course": { "floor": -4, "ceiling": 4, "wispSpacing": 9, "pieces": [
        { "piece": "start" },
        { "piece": "run", "length": 16 },
        { "piece": "run", "length": 12, "flower": true },
        { "piece": "chamber", "length": 26, "special": true },
        { "piece": "fork", "length": 30 },
        { "piece": "run", "length": 14 }
      ] }
    })");
    json& pieces = source["course"]["pieces"];
    pieces.insert(pieces.begin() + 2, water);
    return source;
}

std::vector<std::string> LintErrors(const LevelAssembly& level) {
    return test::LintErrors("water_case", level);
}

const LevelPassage& Span(const LevelLayout& l, const std::string& kind) {
    for (const LevelPassage& p : l.pieces)
        if (p.kind == kind) return p;
    ADD_FAILURE() << "no " << kind << " in the course";
    return l.pieces.front();
}

/// The course expanded by itself, for comparing what two ways of writing a piece produce.
json Expanded(const json& water) {
    json source = WaterCourse(water);
    std::vector<std::string> errors;
    ExpandCourse(source, "water_case", errors);
    EXPECT_TRUE(errors.empty());
    source.erase("course");
    return source;
}

TEST(WaterPieces, ACurrentIsOneWaterUnderTheRockWithItsLineClearOfItAndPassesTheLint) {
    for (float wind : {0.0f, 0.8f, 1.2f}) {
        SCOPED_TRACE(wind);
        json current = {{"piece", "current"}, {"length", 42}, {"wind", wind}, {"special", true}};
        LevelAssembly level = AssembleLevel(WaterCourse(current), "water_case");
        EXPECT_TRUE(LintErrors(level).empty()) << ::testing::PrintToString(LintErrors(level));
        const LevelLayout& l = level.layout;
        const LevelPassage& span = Span(l, "current");

        const LevelPlacement* water = nullptr;
        for (const LevelPlacement& p : l.placements)
            if (p.templatePath == "Prefabs/Level/Water" && p.at.x > span.from && p.at.x < span.to) {
                EXPECT_EQ(water, nullptr) << "one body of water, so the swim is never broken off midway";
                water = &p;
            }
        ASSERT_NE(water, nullptr);
        // The water's trigger is 2 x 2 units at scale 1.
        float left = water->at.x - water->scale.x, right = water->at.x + water->scale.x;
        float top = water->at.y + water->scale.y, bottom = water->at.y - water->scale.y;
        EXPECT_NEAR(top, -4.4f, 0.01f) << "the surface lies just under the corridor's floor";

        // Under the roof the rock reaches below the surface everywhere: no air pocket to climb out into.
        for (float x = span.from + 10; x < span.to - 13; x += 0.5f) {
            ASSERT_TRUE(l.CeilingAt(x) && l.FloorAt(x));
            EXPECT_LT(*l.CeilingAt(x), top - 0.3f) << "air under the roof at x " << x;
            EXPECT_GT(*l.FloorAt(x), bottom) << "the bed drops out of the water at x " << x;
        }
        // The easy line stays a body's width off the rock from the dive to the way out, and wherever it is
        // below the surface it is in the water.
        for (Vec2 p : l.route) {
            if (p.x < span.from || p.x > span.to) continue;
            EXPECT_GE(l.DistanceToTerrain(p), 1.0f) << "line at (" << p.x << ", " << p.y << ")";
            if (p.y < top) {
                EXPECT_TRUE(p.x > left && p.x < right && p.y > bottom) << p.x << ", " << p.y;
            }
        }
        // The special lies in the hollow of the bed, in the water.
        int inside = 0;
        for (Vec2 s : l.specials)
            if (s.x > left && s.x < right && s.y > bottom && s.y < *l.CeilingAt(s.x)) ++inside;
        EXPECT_EQ(inside, 1);
    }
}

TEST(WaterPieces, ALeaningWallKeepsTheZoneUpToItAndAShoreLaysTheBankBack) {
    // Left out or zero, the options give the piece as it always was.
    EXPECT_EQ(Expanded({{"piece", "reverse"}, {"length", 20}}), Expanded({{"piece", "reverse"}, {"length", 20}, {"lean", 0}}));
    EXPECT_EQ(Expanded({{"piece", "basin"}}), Expanded({{"piece", "basin"}, {"shore", 0}}));

    json reverse = {{"piece", "reverse"}, {"length", 17}, {"turn", 9}, {"lean", 5}, {"flower", true}, {"special", true}};
    LevelAssembly level = AssembleLevel(WaterCourse(reverse), "water_case");
    EXPECT_TRUE(LintErrors(level).empty()) << ::testing::PrintToString(LintErrors(level));
    const LevelLayout& l = level.layout;
    // The far wall leans out: the lower lane ends left of where the middle lane does, and the middle lane's
    // zone reaches the wall.
    auto lastFree = [&](float y) {
        float x = Span(l, "reverse").from + 10;
        while (!l.InsideTerrain({x + 0.1f, y})) x += 0.1f;
        return x;
    };
    float lower = lastFree(0), middle = lastFree(9.6f);
    EXPECT_GT(middle - lower, 2.0f);
    for (const LevelPlacement& p : l.placements)
        if (p.templatePath == "Prefabs/Level/ReverseZone") {
            EXPECT_NEAR(p.at.x + 15 * p.scale.x, middle, 0.6f);
        }

    // A shore: the far bank of a pool rises over its last units instead of at its end.
    LevelAssembly steep = AssembleLevel(WaterCourse({{"piece", "basin"}, {"depth", 5.5}}), "water_case");
    LevelAssembly shore = AssembleLevel(WaterCourse({{"piece", "basin"}, {"depth", 5.5}, {"shore", 3}, {"special", true}}), "water_case");
    EXPECT_TRUE(LintErrors(shore).empty()) << ::testing::PrintToString(LintErrors(shore));
    float x1 = Span(shore.layout, "basin").to - 3;
    EXPECT_GT(*shore.layout.FloorAt(x1 - 2.5f), *steep.layout.FloorAt(x1 - 2.5f) + 1.0f);
}

} // namespace
} // namespace lw
