// The level lint against the shipped templates and component types: a sound small level passes, and each way
// of breaking it is refused with a message that names the level and the spot.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Resources.h"
#include "game/world/LevelAssembler.h"
#include "game/world/LevelCourse.h"
#include "game/world/LevelLint.h"

namespace lw {
namespace {

using json = nlohmann::json;

// Feeds level sources through AssembleLevel and LintLevel and searches the collected error texts.
// SoundLevel describes a course that passes; each broken case spoils a fresh copy of it in one way
// and expects a single message that names the level, the spot and the reason. The cases address
// pieces by index and spots by coordinates, so reordering these pieces or changing their lengths
// means adjusting the cases too. The last test checks the list of levels against a set of built
// scene names instead.
json SoundLevel() {
    return json::parse(R"({
      "id": "lint_case",
      "course": { "floor": -4, "ceiling": 4, "wispSpacing": 8, "pieces": [
        { "piece": "start" },
        { "piece": "run", "length": 24 },
        { "piece": "run", "length": 24, "thorns": 1, "flower": true },
        { "piece": "chamber", "length": 28, "special": true },
        { "piece": "fork", "length": 32 },
        { "piece": "run", "length": 16, "flower": true },
        { "piece": "shaft", "rise": 8, "special": true },
        { "piece": "run", "length": 20 }
      ] }
    })");
}

// The lint reaches templates and component types only through these callbacks. Tying them to the
// real resources and registry means that a misspelt name in a test fails as it would in a shipped
// level.
LevelLintInput RealInput() {
    LevelLintInput in;
    in.findTemplate = [](const std::string& path) { return Resources::LoadTemplate(path); };
    in.componentExists = [](const std::string& type) { return ComponentRegistry::Has(type); };
    return in;
}

// Joins the assembler's errors with those of the lint, so a case need not know which of the two
// refuses the level. The lint runs on whatever layout came out, even after assembly errors, and
// its messages that are not errors are dropped.
std::vector<std::string> Errors(const json& source) {
    LevelAssembly level = AssembleLevel(source, "lint_case");
    std::vector<std::string> errors = level.errors;
    for (auto& m : LintLevel("lint_case", level.layout, RealInput()))
        if (m.error) errors.push_back(m.text);
    return errors;
}

TEST(LevelLint, ASoundLevelPasses) {
    std::vector<std::string> errors = Errors(SoundLevel());
    for (auto& e : errors) ADD_FAILURE() << e;
}

struct BrokenCase {
    const char* name;
    std::function<void(json&)> breakIt;
    /// Every part must appear in one message (the level's name is checked for all).
    std::vector<std::string> expected;
};

// Returns a reference into the source, so inserting or erasing here changes the level that is
// assembled later.
json& Pieces(json& s) { return s["course"]["pieces"]; }

TEST(LevelLint, EachBrokenLevelIsRefusedNamingTheSpot) {
    // The floor lies at -4 and the ceiling at 4. A wisp at y -18 is thus 14 units inside the
    // floor, and one at 3.8 is only 0.2 below the ceiling. Messages print coordinates with one
    // decimal, hence "(40.0, -18.0)".
    const BrokenCase cases[] = {
        {"misspelt template",
         [](json& s) { s["place"] = json::array({{{"template", "Prefabs/Level/Thornz"}, {"at", {30, -4}}}}); },
         {"placement Thornz", "(30.0, -4.0)", "no template \"Prefabs/Level/Thornz\""}},
        {"misspelt component",
         [](json& s) {
             s["place"] = json::array({{{"template", "Prefabs/Level/Thorns"}, {"at", {70, -4}},
                                        {"fields", {{"PoisonusThorns", {{"lightLoss", 0.2}}}}}}});
         },
         {"(70.0, -4.0)", "unknown component type \"PoisonusThorns\""}},
        {"wisp 14 units inside the floor",
         [](json& s) { s["wisps"] = json::array({{40, -18}}); },
         {"wisp n01 at (40.0, -18.0)", "units inside the terrain"}},
        {"wisp grazing the ceiling", [](json& s) { s["wisps"] = json::array({{20, 3.8}}); },
         {"wisp n01 at (20.0, 3.8)", "units from the terrain"}},
        {"level without flowers",
         [](json& s) {
             // Erasing a key that a piece does not have does nothing, so all pieces can be treated
             // alike.
             for (json& p : Pieces(s)) p.erase("flower");
         },
         {"has no respawn flowers"}},
        {"level without wisps",
         [](json& s) {
             for (json& p : Pieces(s)) p["wisps"] = 0;
         },
         {"has no wisps"}},
        {"a stretch longer than a light at Hard",
         [](json& s) {
             // Placed directly after the start: 40 units without a wisp, against the 25 that a
             // full light lasts at Hard.
             json run = {{"piece", "run"}, {"length", 40}, {"wisps", 0}};
             Pieces(s).insert(Pieces(s).begin() + 1, run);
         },
         {"units of flight without a wisp", "a full light at Hard carries 25.0"}},
        {"flower right after the thorns",
         [](json& s) { s["respawns"] = json::array({{57, -2.4}}); },
         {"respawn flower r01 at (57.0, -2.4)", "right after the passage Thorns"}},
        {"no flower before the thorns",
         [](json& s) {
             // Must come before the insertion, which moves the thorn run from index 2 to 3. The
             // new run and the old one put 30 + 24 = 54 units between the start piece and the
             // thorn run, more than the 45 searched.
             Pieces(s)[2].erase("flower");
             json run = {{"piece", "run"}, {"length", 30}};
             Pieces(s).insert(Pieces(s).begin() + 1, run);
         },
         {"the passage Thorns", "no respawn flower in the 45.0 units before it", "the start is"}},
        {"flowers too far apart",
         [](json& s) {
             // Index 5 is the 16-unit run with the second flower. Without it only r01 is left, and
             // the 60-unit run at the end stretches the way beyond it.
             Pieces(s)[5].erase("flower");
             json run = {{"piece", "run"}, {"length", 60}};
             Pieces(s).push_back(run);
         },
         {"without a respawn flower", "flower r01"}},
        {"a wall across the way",
         [](json& s) { s["shapes"] = json::array({{{"name", "wall"}, {"points", {{100, -6}, {101, -6}, {101, 6}, {100, 6}}}, {"smooth", false}}}); },
         {"the level end at", "cannot be reached from the start", "the way closes near"}},
        {"unknown piece", [](json& s) {
             // The course has eight pieces, so this one is the ninth; the message counts from one.
             json tunnel = {{"piece", "tunnel"}};
             Pieces(s).push_back(tunnel);
         }, {"tunnel#9", "unknown piece"}},
    };
    for (const BrokenCase& c : cases) {
        json source = SoundLevel();
        c.breakIt(source);
        std::vector<std::string> errors = Errors(source);
        bool found = false;
        for (const std::string& e : errors) {
            // The parts must all stand in the same message. Further messages are allowed, as one
            // break can upset several rules.
            bool all = e.find("lint_case") != std::string::npos;
            for (const std::string& part : c.expected) all = all && e.find(part) != std::string::npos;
            found = found || all;
        }
        std::string seen;
        for (auto& e : errors) seen += "\n  " + e;
        EXPECT_TRUE(found) << c.name << ": no message with every expected part; got:" << seen;
    }
}

TEST(LevelLint, FlowerZonesSpanTheCorridorAndOpenSkiesAreRefused) {
    LevelAssembly level = AssembleLevel(SoundLevel(), "lint_case");
    ASSERT_FALSE(level.layout.flowers.empty());
    for (size_t i = 0; i < level.layout.flowers.size(); ++i) {
        Vec2 f = level.layout.flowers[i];
        // A zone holds its lower and upper end. Reaching at least from floor to ceiling leaves no
        // way past the flower.
        EXPECT_LE(level.layout.flowerZones[i].first, *level.layout.FloorAt(f.x));
        EXPECT_GE(level.layout.flowerZones[i].second, *level.layout.CeilingAt(f.x));
    }
    // A flower placed where there is no ceiling cannot close the way.
    json source = SoundLevel();
    source["ceiling"] = json::array();
    // Writes the pieces out as plain level data, so that the course can be dropped and the ceiling
    // replaced by one that ends at x 40. A flower further right then has nothing above it.
    ExpandCourse(source, "lint_case", level.errors);
    source.erase("course");
    source["ceiling"] = json::array({{-20, 4}, {40, 4}});
    bool refused = false;
    for (const std::string& e : Errors(source)) refused = refused || e.find("open above") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST(LevelLint, TheLevelListNeedsABuiltSceneOrAStandIn) {
    json world = json::parse(R"([
      {"id": "w01_01", "path": "w01_01", "cutscene": "", "world": 1},
      {"id": "w02_01", "path": "w02_01", "cutscene": "", "world": 2},
      {"id": "w02_02", "path": "w02_02", "cutscene": "", "world": 2, "standIn": true}
    ])");
    std::vector<LintMessage> m = LintWorldList(world, {"w01_01"});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].error);
    EXPECT_NE(m[0].text.find("entry 2 'w02_01' has no built scene"), std::string::npos) << m[0].text;
}

} // namespace
} // namespace lw
