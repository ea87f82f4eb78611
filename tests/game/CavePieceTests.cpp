// The cave pieces of the level language: falling rocks wait inside their roof cracks and fall just ahead of the
// guide, and a light-beam hall stands its beams, mushrooms and creatures where they belong; a course of them
// passes the lint against the shipped templates.

#include <gtest/gtest.h>

#include "game/world/LevelAssembler.h"
#include "game/world/LevelCourse.h"
#include "game/world/LevelLint.h"
#include "tests/game/PieceLint.h"

namespace lw {
namespace {

using json = nlohmann::json;

json CaveCourse(const json& beamsPiece) {
    json source = json::parse(R"({
      "id": "cave_case",
      "course": { "floor": -4, "ceiling": 4, "wispSpacing": 9, "pieces": [
        { "piece": "start" },
        { "piece": "run", "length": 20 },
        { "piece": "rocks", "length": 26, "falls": 2, "lead": 2.5 },
        { "piece": "run", "length": 12 },
        { "piece": "chamber", "length": 28, "special": true, "flower": true },
        { "piece": "fork", "length": 32 },
        { "piece": "run", "length": 20 }
      ] }
    })");
    json& pieces = source["course"]["pieces"];
    pieces.insert(pieces.begin() + 4, beamsPiece);
    return source;
}

std::vector<std::string> LintErrors(const LevelAssembly& level) {
    return test::LintErrors("cave_case", level);
}

TEST(CavePieces, RocksAndABeamHallStandWhereTheyBelongAndPassTheLint) {
    json beams = {{"piece", "beams"}, {"length", 30}, {"beams", 3}, {"mushrooms", 1},
                  {"creatures", {"MiningRobot", "CritterTouch"}}, {"special", true}, {"flower", true}};
    LevelAssembly level = AssembleLevel(CaveCourse(beams), "cave_case");
    EXPECT_TRUE(LintErrors(level).empty()) << ::testing::PrintToString(LintErrors(level));
    const LevelLayout& l = level.layout;

    int rocks = 0, beamCount = 0, standing = 0;
    for (const LevelPlacement& p : l.placements) {
        if (p.templatePath == "Prefabs/Level/FallingRocks") {
            ++rocks;
            // The three rocks hang 1.7-3.7 units right of the trigger, up to 4.3 above it (with their radius):
            // inside the crack, clear of the roof on both sides, and high over the floor.
            for (float dx : {1.7f, 2.7f, 3.7f}) {
                ASSERT_TRUE(l.CeilingAt(p.at.x + dx));
                EXPECT_GE(*l.CeilingAt(p.at.x + dx), p.at.y + 4.3f) << "rock at " << p.at.x + dx << " in the roof";
                EXPECT_GE(p.at.y + 3.4f - *l.FloorAt(p.at.x + dx), 6.0f);
            }
            // The trigger reaches `lead` units before the rocks' group.
            EXPECT_FLOAT_EQ(p.fields["BoxCollider2D"]["offset"][0].get<float>(), -2.5f);
        } else if (p.templatePath == "Prefabs/Level/LightBeam") {
            ++beamCount;
            // A beam (5 units at scale 1) falls from its crack to the floor.
            float bottom = p.at.y - 5.0f * p.scale.y;
            EXPECT_NEAR(bottom, *l.FloorAt(p.at.x), 0.4f);
        } else if (p.templatePath == "Prefabs/Level/MiningRobot" || p.templatePath == "Prefabs/Level/CritterTouch" ||
                   p.templatePath == "Prefabs/Level/GlowMushroom") {
            ++standing;
            EXPECT_NEAR(p.at.y, *l.FloorAt(p.at.x), 0.05f) << p.templatePath << " floats or sinks";
        }
    }
    EXPECT_EQ(rocks, 2);
    EXPECT_EQ(beamCount, 3);
    EXPECT_EQ(standing, 3);
    // The falls make a hard passage with the flower before it.
    bool passage = false;
    for (const LevelPassage& p : l.passages) passage = passage || p.kind == "rocks";
    EXPECT_TRUE(passage);
}

TEST(CavePieces, ACreatureMustBeATemplateName) {
    json beams = {{"piece", "beams"}, {"creatures", {"MiningRobot", 7}}, {"special", true}};
    std::vector<std::string> errors;
    json source = CaveCourse(beams);
    ExpandCourse(source, "cave_case", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cave_case: beams_5"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("template names"), std::string::npos) << errors[0];
}

} // namespace
} // namespace lw
