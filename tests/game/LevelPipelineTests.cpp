// Level data generation: terrain meshes under Bezier curves and the depth placement of background art.

#include <gtest/gtest.h>

#include "game/world/BackgroundPlacement.h"
#include "game/world/SplineMesh.h"
#include "game/world/TerrainMesh.h"

namespace lw::test {
namespace {

// Calls the mesh, placement and level assembly functions directly with small inputs and checks the
// data they return, without running a game. The mesh tests depend on a fixed layout: each column
// is a pair of vertices, base at the even index and curve at the odd one, and a soft edge is
// appended as a further strip of pairs. The assembler tests start from SmallLevel, change a few
// keys, and look up the results in the scene JSON by object name and component type through
// FindByName and Component.
TEST(SplineMeshTest, SoftEdgeFadesOutwardsAwayFromTheFill) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        bool closed;
        float base;
        Vec2 probe;   ///< a point of the outline
        Vec2 outward; ///< the side the fringe must go to there
    };
    // The open line has no inside of its own, so the base height tells where the fill lies: -5
    // puts it below, 5 above. The two squares are the same shape wound in opposite directions with
    // the same base, so there the side has to follow from the winding.
    const std::vector<Vec2> line{{0, 0}, {1, 0}, {2, 0}};
    const std::vector<Vec2> ccw{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const std::vector<Vec2> cw{{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    const Case cases[] = {
        {"floor: fill below, fringe up", line, false, -5, {1, 0}, {0, 1}},
        {"ceiling: fill above, fringe down", line, false, 5, {1, 0}, {0, -1}},
        {"closed counter-clockwise", ccw, true, 0, {2, 0}, {1, -1}},
        {"closed clockwise", cw, true, 0, {0, 2}, {-1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineMeshData d;
        const Color ink{0.1f, 0.2f, 0.3f, 1};
        AppendSoftEdge(d, c.outline, c.closed, c.base, 0.05f, ink, {0, 0});
        const size_t n = c.outline.size();
        // Each outline point gives a pair, the point itself at 2i and its faded partner at 2i + 1.
        // Two triangles join neighbouring pairs: the open line of 3 points has 2 * 6 = 12 indices,
        // the closed square 4 * 6 = 24 because its last point joins the first.
        ASSERT_EQ(d.vertices.size(), n * 2);
        EXPECT_EQ(d.triangles.size(), (c.closed ? n : n - 1) * 6);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(d.colors[2 * i], ink) << "the outline keeps the terrain's colour";
            EXPECT_EQ(d.colors[2 * i + 1].a, 0) << "the fringe's far side is clear";
            if (Vec2(d.vertices[2 * i].x, d.vertices[2 * i].y) != c.probe) continue;
            const Vec2 step = Vec2(d.vertices[2 * i + 1].x, d.vertices[2 * i + 1].y) - c.probe;
            // Both closed cases probe a corner, so the fringe keeps its width there too instead of
            // running out to a longer point. The next check uses only the sign of the dot product,
            // which is why the outward vectors need no unit length.
            EXPECT_NEAR(step.Length(), 0.05f, 1e-4);
            EXPECT_GT(step.x * c.outward.x + step.y * c.outward.y, 0) << "away from the fill";
        }
        for (uint32_t t : d.triangles) EXPECT_LT(t, d.vertices.size());
    }
    SplineMeshData none;
    AppendSoftEdge(none, {{0, 0}}, false, 0, 0.05f, Color::White(), {0, 0});
    EXPECT_TRUE(none.vertices.empty()) << "one point has no edge";
}

TEST(SplineMeshTest, StripUnderTheCurveWithBaseVerticesFirst) {
    BezierSpline s = BezierSpline::Through({{0, 2}, {10, 4}, {20, 1}});
    SplineMeshSettings settings;
    settings.samples = 40;
    settings.yBase = 3;
    settings.yBaseIsOffset = true;
    SplineMeshData d = GenerateSplineMesh(s, settings);
    // 40 samples give 40 columns of two vertices, and the 39 gaps between them take 39 * 6 = 234
    // indices.
    ASSERT_EQ(d.vertices.size(), 80u);
    EXPECT_EQ(d.triangles.size(), 234u);
    EXPECT_FLOAT_EQ(d.baseHeight, 1 - 3) << "offset below the lowest anchor";
    EXPECT_EQ(d.vertices[0], Vec3(0, -2, 0));
    EXPECT_EQ(d.vertices[1], Vec3(0, 2, 0)) << "the curve starts at the first anchor";
    EXPECT_NEAR(d.vertices[79].x, 20, 1e-4);
    EXPECT_NEAR(d.vertices[79].y, 1, 1e-4);
    EXPECT_EQ(d.edge.size(), 40u);
    // The first gap is filled by base 0, curve 0, base 1 and then base 1, curve 0, curve 1.
    // RelayColumns is later tested on strips in this same order.
    EXPECT_EQ((std::vector<uint32_t>(d.triangles.begin(), d.triangles.begin() + 6)),
              (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_FLOAT_EQ(d.uv[0].y, 0);
    EXPECT_FLOAT_EQ(d.uv[1].y, 1);
    // Vertex 79 is the curve end of the last column, so u runs from 0 to 1 over the strip's length
    // while v runs from base to curve.
    EXPECT_FLOAT_EQ(d.uv[79].x, 1);
    // The curve passes through the middle anchor.
    EXPECT_NEAR(s.GetPoint(0.5f).y, 4, 1e-4);
}

TEST(SplineMeshTest, AbsoluteBaseAndProportionalUvs) {
    BezierSpline s = BezierSpline::Through({{5, 0}, {9, 2}});
    SplineMeshSettings settings;
    // Two samples are just the two ends of the curve, which makes the smallest strip: one gap with
    // four vertices.
    settings.samples = 2;
    settings.yBase = -6;
    settings.uvProportional = true;
    SplineMeshData d = GenerateSplineMesh(s, settings);
    ASSERT_EQ(d.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(d.baseHeight, -6);
    // The last curve vertex is at (9, 2). Measured from the left edge at 5 and the base at -6 that
    // is (9 - 5, 2 + 6) = (4, 8).
    EXPECT_EQ(d.uv[3], Vec2(4, 8)) << "uv in world units from the left edge and the base";
    EXPECT_TRUE(GenerateSplineMesh(BezierSpline{}, settings).vertices.empty());
}

TEST(SplineMeshTest, TerrainLaidAgainFillsTheSameAreaWithTheSameOutline) {
    // A floor (fill below the curve) and a ceiling (fill above it), soft edges and all, as levels bake them.
    for (float base : {-3.0f, 9.0f}) {
        // The anchors lie between 1 and 5, so base -3 is below the whole curve and base 9 above
        // it.
        BezierSpline s = BezierSpline::Through({{0, 2}, {10, 5}, {20, 1}, {30, 3}});
        SplineMeshSettings settings;
        settings.samples = 60;
        settings.yBase = base;
        settings.uvProportional = true;
        settings.color = {0.1f, 0.2f, 0.3f, 1};
        SplineMeshData d = GenerateSplineMesh(s, settings);
        // The fringe goes behind the fill: vertices 0 to 119 are the 60 fill columns, and the
        // fringe's pairs follow from 120. The edge checks below stop at 2 * 60 for that reason.
        AppendSoftEdge(d, d.edge, false, base, 0.05f, settings.color, {0, base});
        TerrainMesh t;
        t.vertices = d.vertices;
        t.uv = d.uv;
        t.colors = d.colors;
        for (uint32_t i : d.triangles) t.triangles.push_back(static_cast<int>(i));
        // Sums the triangles' absolute areas, so the winding does not matter. Ground covered twice
        // counts twice, which makes overlaps visible as well as gaps.
        auto area = [](const std::vector<Vec3>& v, const std::vector<uint32_t>& tris) {
            float sum = 0;
            for (size_t k = 0; k + 2 < tris.size(); k += 3) {
                const Vec3 a = v[tris[k]], b = v[tris[k + 1]], c = v[tris[k + 2]];
                sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
            }
            return sum;
        };
        // RelayColumns changes the arrays it is given, so it gets copies; d stays as the reference
        // to compare with.
        std::vector<Vec3> v = d.vertices;
        std::vector<Vec2> uv = d.uv;
        std::vector<Color> c = d.colors;
        std::vector<uint32_t> tris = d.triangles;
        t.RelayColumns(v, uv, c, tris);
        ASSERT_GT(v.size(), d.vertices.size()) << "base " << base;
        // The caps overlap the rectangles by a hair; nothing else is added or lost.
        EXPECT_NEAR(area(v, tris), area(d.vertices, d.triangles), 0.05f) << "base " << base;
        // New vertices are added after the old ones, so the old indices keep their meaning. The
        // new ones must carry the plain terrain colour and the same uv rule, position minus left
        // edge 0 and base, or the texture would jump where the fill was laid again.
        for (size_t i = d.vertices.size(); i < v.size(); ++i) {
            EXPECT_EQ(c[i], settings.color);
            EXPECT_NEAR(uv[i].x, v[i].x - 0, 1e-4f) << "uv keeps following the position";
            EXPECT_NEAR(uv[i].y, v[i].y - base, 1e-4f);
        }
        // Every piece of the curve is still an edge of the fill.
        auto hasEdge = [](const std::vector<uint32_t>& in, uint32_t a, uint32_t b) {
            // Looks at all three sides of each triangle in both directions, since the new
            // triangles may be wound or split differently from the old.
            for (size_t k = 0; k + 2 < in.size(); k += 3)
                for (int e = 0; e < 3; ++e) {
                    const uint32_t p = in[k + e], q = in[k + (e + 1) % 3];
                    if ((p == a && q == b) || (p == b && q == a)) return true;
                }
            return false;
        };
        // Curve vertices have the odd indices 1 to 119, so this walks all 59 pieces of the
        // outline. Losing one would let the fill's border drift from the curve.
        for (uint32_t i = 1; i + 2 < 2 * 60; i += 2) EXPECT_TRUE(hasEdge(tris, i, i + 2)) << "base " << base << " at " << i;

        // A fading vertex (another kind of strip) keeps its run of columns as it was.
        t.colors[2 * 30 + 1].a = 0.5f;
        // Vertex 61, just made half clear, is the curve end of column 30. Fresh copies are needed
        // because the first call has already rewritten the others.
        std::vector<Vec3> v2 = d.vertices;
        std::vector<Vec2> uv2 = d.uv;
        std::vector<Color> c2 = t.colors;
        std::vector<uint32_t> tris2 = d.triangles;
        t.RelayColumns(v2, uv2, c2, tris2);
        // Around the faded column, from 24 to 31, each column must still have its upright edge
        // from base to curve, as in the mesh that went in.
        for (uint32_t b = 2 * 24; b < 2 * 32; b += 2)
            EXPECT_TRUE(hasEdge(tris2, b, b + 1)) << "base " << base << " column " << b / 2;
        size_t kept = 0;
        // Steps through the indices two triangles at a time and looks for the gap that starts at
        // column 28, vertices 56, 57, 58. Finding it exactly once means it was neither merged away
        // nor laid twice.
        for (size_t k = 0; k + 5 < tris2.size(); k += 6)
            kept += tris2[k] == 2 * 28 && tris2[k + 1] == 2 * 28 + 1 && tris2[k + 2] == 2 * 28 + 2;
        EXPECT_EQ(kept, 1u) << "the faded run's columns stay";
    }
    TerrainMesh odd;
    odd.vertices = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    odd.colors.assign(3, Color::White());
    odd.triangles = {0, 1, 2};
    // Three vertices do not form pairs of base and curve, so there are no columns to lay again.
    std::vector<Vec3> v = odd.vertices;
    std::vector<Vec2> uv(3);
    std::vector<Color> c = odd.colors;
    std::vector<uint32_t> tris = {0, 1, 2};
    odd.RelayColumns(v, uv, c, tris);
    EXPECT_EQ(tris, (std::vector<uint32_t>{0, 1, 2})) << "a mesh laid out otherwise stays as it is";
}

TEST(BackgroundPlacementTest, DepthTintAndOrder) {
    struct Case {
        float amount;
        float z;
        float red;
        int order;
    };
    Color fog{0.2f, 0.4f, 0.6f, 1};
    // zMin 2, zMax 20, colour start 0.5: the nearest element is already half way to the fog colour.
    for (Case c : {Case{0, 2, 0.6f, 180}, Case{0.5f, 11, 0.4f, 90}, Case{1, 20, 0.2f, 0}}) {
        // For amount 0.5, z is 2 + 0.5 * 18 = 11. The blend is 0.5 + 0.5 * 0.5 = 0.75, which takes
        // red from 1 to 1 - 0.8 * 0.75 = 0.4. The expected order is ten per unit in front of zMax,
        // (20 - 11) * 10 = 90, so nearer elements get the higher order.
        BackgroundPlacement p = PlaceBackgroundElement(c.amount, 2, 20, fog, 0.5f);
        EXPECT_FLOAT_EQ(p.z, c.z) << c.amount;
        EXPECT_NEAR(p.tint.r, c.red, 1e-5) << c.amount;
        EXPECT_FLOAT_EQ(p.tint.a, 1);
        EXPECT_EQ(p.sortingOrder, c.order) << c.amount;
    }
}

} // namespace
} // namespace lw::test

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/world/LevelAssembler.h"

namespace lw::test {
namespace {

using nlohmann::json;

// Searches one list only and does not go down into children, so nested objects are found by
// passing the parent's "children". The first match wins and objects without a name are skipped.
// The result points into the list, which must outlive it.
const json* FindByName(const json& list, const std::string& name) {
    for (const json& o : list)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// Needs an object with a "components" list. Gives the first component of the type, or null, as a
// pointer into the object.
const json* Component(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// The smallest source that uses each kind of entry the tests look at. Three specials are required
// by the assembler, and the 09 in the id picks the world's song. Each call parses a new copy, so a
// test may change its own freely.
json SmallLevel() {
    return json::parse(R"({
      "id": "w09_01", "start": [0, 1],
      "palette": { "fog": "#204050", "terrain": "#050505", "zMin": 2, "zMax": 20 },
      "floor": [[-10, -3], [20, -2], [60, -3]], "ceiling": [[-10, 6], [60, 6]],
      "wisps": [[5, 1], [15, 2]], "specials": [[10, -1], [30, 4], [50, 0]], "respawns": [[25, 1]],
      "hazards": [ { "template": "Prefabs/Level/Thorns", "at": [35, -2], "rotation": 10,
                     "fields": { "PoisonousThorns": { "lightLoss": 0.2 } } } ],
      "place": [ { "template": "Prefabs/Level/Butterfly", "at": [12, -2], "name": "Butterfly_a" },
                 { "template": "Prefabs/Level/LightBeam", "at": [20, 6], "scale": 1.5,
                   "fields": { "LightBeamFX": { "UseHardLight": true } } } ],
      "end": [55, 1],
      "background": [ { "sprite": "world1/bg_hills_far", "depth": 0.9, "spacing": 30 } ],
      "props": [ { "sprite": "world1/fern", "at": [3, -3] } ]
    })");
}

TEST(LevelAssemblerTest, BuildsTheSceneFromASource) {
    LevelAssembly a = AssembleLevel(SmallLevel(), "w09_01");
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
    // The flight along the easy line: the start, the wisps, the end.
    EXPECT_NEAR(a.length, 55, 2);
    const json& objects = a.scene["objects"];
    EXPECT_EQ(a.scene["name"], "w09_01");
    EXPECT_EQ(objects[0]["template"], "Prefabs/Level/LevelRoot");
    EXPECT_EQ((*Component(objects[0], "LevelSettings"))["fields"]["zMax"], 20);
    const json* terrain = FindByName(objects, "Terrain");
    ASSERT_TRUE(terrain);
    const json* floor = FindByName((*terrain)["children"], "Floor");
    ASSERT_TRUE(floor);
    size_t edge = (*Component(*floor, "EdgeCollider2D"))["fields"]["points"].size();
    size_t vertices = (*Component(*floor, "TerrainMesh"))["fields"]["vertices"].size();
    // The fill under the curve, then its soft fringe along the curve: two strips of the same length.
    EXPECT_EQ(vertices, edge * 4);
    // The fill and the fringe each have edge - 1 gaps of 6 indices, together (edge - 1) * 12.
    EXPECT_EQ((*Component(*floor, "TerrainMesh"))["fields"]["triangles"].size(), (edge - 1) * 12);
    EXPECT_TRUE(FindByName((*terrain)["children"], "Ceiling"));
    const json* spots = FindByName(objects, "CollectSpots");
    std::vector<std::string> ids;
    for (const json& s : (*spots)["children"]) ids.push_back(s["name"]);
    // Ordinary wisps come before specials, each group numbered in source order. The check after
    // this relies on it: child 2 is the first special, s01.
    EXPECT_EQ(ids, (std::vector<std::string>{"n01", "n02", "s01", "s02", "s03"}));
    EXPECT_TRUE(Component((*spots)["children"][2], "SpecialSpot"));
    const json* flower = FindByName(objects, "RespawnFlower_r01");
    ASSERT_TRUE(flower);
    EXPECT_EQ((*Component(*flower, "RespawnSpotView"))["fields"]["id"], "r01");
    const json* thorns = FindByName(objects, "Hazard1");
    ASSERT_TRUE(thorns);
    EXPECT_EQ((*Component(*thorns, "PoisonousThorns"))["fields"]["lightLoss"], 0.2);
    const json* butterfly = FindByName(objects, "Butterfly_a");
    ASSERT_TRUE(butterfly);
    EXPECT_EQ((*butterfly)["template"], "Prefabs/Level/Butterfly");
    // The number runs on across hazards and placed objects: the thorns are 1, the butterfly takes
    // 2 although it has a name of its own, and the unnamed beam gets 3.
    const json* beam = FindByName(objects, "LightBeam3");
    ASSERT_TRUE(beam);
    EXPECT_EQ((*beam)["scale"][1], 1.5);
    EXPECT_EQ((*Component(*beam, "LightBeamFX"))["fields"]["UseHardLight"], true);
    const json* end = FindByName(objects, "LevelEnd");
    // Objects refer to each other by id in the scene data, so the field must hold the id given to
    // the target object.
    EXPECT_EQ((*Component(*end, "LevelEndView"))["fields"]["target"], FindByName(objects, "LevelEndTarget")->at("id"));
    const json* bg = FindByName(objects, "Background");
    ASSERT_FALSE((*bg)["children"].empty());
    const json& hill = (*bg)["children"][0];
    // With the depth range of 2 to 20, depth 0.9 lands at 2 + 0.9 * 18 = 18.2.
    EXPECT_GT(hill["position"][2].get<float>(), 15) << "far layers stand deep behind the play plane";
    // Assembling again gives the same scene.
    EXPECT_EQ(AssembleLevel(SmallLevel(), "w09_01").scene, a.scene);
}

// A level starts its world's song (or its own) when its scene is created; mood changes re-balance it or cross-fade
// to another song where the swarm flies past.
TEST(LevelAssemblerTest, PlacesTheLevelsMusicAndItsMoodChanges) {
    json src = SmallLevel();
    auto musicOf = [](const LevelAssembly& a) { return FindByName(a.scene["objects"], "Music"); };
    LevelAssembly plain = AssembleLevel(src, "w09_01");
    const json* music = musicOf(plain);
    ASSERT_TRUE(music);
    const json& start = (*Component(*music, "BackgroundMusicTrigger"))["fields"];
    EXPECT_EQ(start["clip"], "audio/music/world9") << "the world's song, from the id";
    EXPECT_EQ(start["triggerCondition"], 1) << "on creation";
    EXPECT_EQ(start["triggerType"], 1);
    EXPECT_EQ(start["id"], "level");
    EXPECT_TRUE(start["loop"].get<bool>());
    EXPECT_TRUE((*music)["children"].empty());

    src["music"] = "audio/music/home";
    // The first change only sets a volume, the second names another clip; the table below checks
    // the different triggers the two produce.
    src["musicChanges"] = json::parse(R"([{"at": 20, "volume": 0.4}, {"at": 40, "clip": "audio/music/world2", "fade": 2}])");
    LevelAssembly a = AssembleLevel(src, "w09_01");
    EXPECT_TRUE(a.errors.empty());
    music = musicOf(a);
    EXPECT_EQ((*Component(*music, "BackgroundMusicTrigger"))["fields"]["clip"], "audio/music/home");
    const json& changes = (*music)["children"];
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_FLOAT_EQ(changes[0]["position"][0].get<float>(), 20);
    // Component 0 of a change is its trigger collider, and the music triggers follow. A volume
    // change needs one, acting on the running "level" song. A change of clip needs two, one for
    // the "level" song and one that brings in the new song under its own id, "level-2", so that
    // both can be told apart during the fade.
    struct Step {
        size_t change, component;
        int type;
        const char* id;
    } steps[] = {{0, 1, 3, "level"}, {1, 1, 2, "level"}, {1, 2, 1, "level-2"}};
    for (const Step& st : steps) {
        const json& f = changes[st.change]["components"][st.component]["fields"];
        EXPECT_EQ(f["triggerType"], st.type) << st.change << "/" << st.component;
        EXPECT_EQ(f["triggerCondition"], 0) << "when the swarm flies through";
        EXPECT_EQ(f["id"], st.id);
    }
    EXPECT_EQ(changes[1]["components"][2]["fields"]["clip"], "audio/music/world2");
    EXPECT_TRUE(changes[0]["components"][0]["fields"]["isTrigger"].get<bool>());

    src["musicChanges"] = json::parse(R"([{"volume": 0.4}])");
    a = AssembleLevel(src, "w09_01");
    ASSERT_FALSE(a.errors.empty());
    // The entry is counted from one, so the first change without a position is reported as number
    // 1.
    EXPECT_NE(a.errors.front().find("musicChanges 1 needs \"at\""), std::string::npos) << a.errors.front();
}

TEST(LevelAssemblerTest, ReportsWhatIsWrongWithASource) {
    // Four separate mistakes go into one source. The assembler must not stop at the first, so that
    // whoever writes a level sees them all in a single run.
    json bad = SmallLevel();
    bad.erase("start");
    bad["specials"] = json::array({json::array({1, 2})});
    bad["floor"] = json::array({json::array({5, 0}), json::array({1, 0})});
    bad["hazards"].push_back(json{{"at", json::array({1, 1})}});
    LevelAssembly a = AssembleLevel(bad, "broken");
    std::string all;
    for (auto& e : a.errors) all += e + "\n";
    EXPECT_NE(all.find("broken: 'start' [x, y] is missing"), std::string::npos) << all;
    EXPECT_NE(all.find("three special spots, this one has 1"), std::string::npos) << all;
    EXPECT_NE(all.find("'floor' points must run left to right"), std::string::npos) << all;
    EXPECT_NE(all.find("needs a \"template\""), std::string::npos) << all;
    // A source that is not even an object must come back as an error too.
    EXPECT_FALSE(AssembleLevel(json::array(), "x").errors.empty());
}

TEST(LevelAssemblerTest, BackgroundCoversTheLevelWhereverItStarts) {
    // The same level moved far to the right: every camera position from its start to its goal still has the
    // layer behind it, with the layer's spacing on screen (the view at depth z is (z + 10) / 10 wider).
    json far = SmallLevel();
    // Moves x alone, so heights stay as they were. Only what the background depends on needs
    // moving; the placed objects and props keep their old spots, as the checks look at the layer
    // alone.
    auto shift = [](json& list) {
        for (json& p : list) p[0] = p[0].get<float>() + 400;
    };
    for (const char* key : {"floor", "ceiling", "wisps", "specials", "respawns"}) shift(far[key]);
    far["start"][0] = far["start"][0].get<float>() + 400;
    far["end"][0] = far["end"][0].get<float>() + 400;
    far["hazards"][0]["at"][0] = 435;
    for (const json& level : {SmallLevel(), far}) {
        LevelAssembly a = AssembleLevel(level, "w09_01");
        const json& hills = (*FindByName(a.scene["objects"], "Background"))["children"];
        ASSERT_FALSE(hills.empty());
        // The hills at z 18.2 give a spread of 28.2 / 10 = 2.82. For the unmoved level the layer
        // must then start at or before -28.2 and reach at least 61 + 28.2 = 89.2.
        float z = hills[0]["position"][2].get<float>(), spread = (z + 10) / 10;
        float first = hills[0]["position"][0].get<float>(), last = hills[hills.size() - 1]["position"][0].get<float>();
        float from = level["start"][0].get<float>(), to = level["end"][0].get<float>() + 6;
        // The camera's half width at that depth, about 10 units at the play plane.
        EXPECT_LE(first, from - 10 * spread) << "start x " << from;
        EXPECT_GE(last, to + 10 * spread) << "start x " << from;
        // The upper limit catches a layer laid from the world's origin: for the moved level that
        // would add about 400 units of panels that are never seen. Unmoved, it is (61 + 120) *
        // 2.82, about 510.
        EXPECT_LT(last - first, (to - from + 120) * spread) << "the layer does not run far past the level";
    }
}

TEST(LevelAssemblerTest, BackgroundPanelsLeanWithAClimbSoTheirEndsMeet) {
    // The easy line climbs 12 units over 16: panels that stood at their own height would step at every seam.
    json level = SmallLevel();
    level["route"] = json::parse("[[-10, 0], [20, 0], [36, 12], [70, 12]]");
    level["background"] = json::parse(R"([ { "sprite": "world1/bg_trees_mid", "depth": 0.5, "spacing": 12 } ])");
    LevelAssembly a = AssembleLevel(level, "w09_01");
    const json& panels = (*FindByName(a.scene["objects"], "Background"))["children"];
    ASSERT_GT(panels.size(), 4u);
    // A level panel has no "rotation" key at all, which counts as 0. The lean is the angle about z
    // in degrees, hence the conversion before the tangent below.
    auto lean = [](const json& p) { return p.contains("rotation") ? p["rotation"][2].get<float>() : 0.0f; };
    float steepest = 0;
    for (size_t i = 0; i + 1 < panels.size(); ++i) {
        // Neighbours in the list are taken as neighbours on screen, so the panels have to be
        // written from left to right.
        const json &a0 = panels[i], &a1 = panels[i + 1];
        EXPECT_FALSE(a0["components"][0]["fields"]["flipX"].get<bool>()) << "a mirrored panel fades in at its right end";
        const float x0 = a0["position"][0].get<float>(), x1 = a1["position"][0].get<float>();
        const float mid = (x0 + x1) * 0.5f;
        // Where the two meet (half way), each panel's height along its lean.
        const float y0 = a0["position"][1].get<float>() + std::tan(lean(a0) * 3.14159265f / 180) * (mid - x0);
        const float y1 = a1["position"][1].get<float>() + std::tan(lean(a1) * 3.14159265f / 180) * (mid - x1);
        // Both heights are taken at the same x, one from the panel on each side. Two upright
        // panels whose heights differ by 1 would miss each other by that whole unit, four times
        // what is allowed.
        EXPECT_NEAR(y0, y1, 0.25f) << "seam at x " << mid;
        steepest = std::max(steepest, lean(a0));
    }
    EXPECT_GT(steepest, 5.0f) << "the climb leans its panels";
    // The route itself rises at about 37 degrees (12 over 16), so the panels must lean less
    // steeply than the line they follow.
    EXPECT_LE(steepest, 20.0f) << "never a tumble";
}

TEST(LevelAssemblerTest, RockInAPoolIsDrawnAgainOverTheWater) {
    // A pool whose box reaches into the floor: the rock inside the box is laid over the water, the open air of
    // the pool is left to the water.
    json level = SmallLevel();
    level["place"].push_back(json::parse(R"({ "template": "Prefabs/Level/Water", "at": [30, -3], "scale": [4, 2] })"));
    LevelAssembly a = AssembleLevel(level, "w09_01");
    const json* rock = FindByName(a.scene["objects"], "WaterRock");
    ASSERT_NE(rock, nullptr);
    const json& renderer = (*Component(*rock, "MeshRenderer"))["fields"];
    EXPECT_EQ(renderer["sortingLayerName"], "Foreground");
    EXPECT_GT(renderer["sortingOrder"].get<int>(), 20) << "over the water's surface";
    EXPECT_EQ((*rock)["layer"], "MidgroundLayer") << "not a second shadow in the light's silhouette";
    const json& mesh = (*Component(*rock, "TerrainMesh"))["fields"];
    const json &v = mesh["vertices"], &t = mesh["triangles"];
    ASSERT_FALSE(t.empty());
    // The pool stands at (30, -3) with scale 4 by 2. The rock has to stay within x 25.69 to 34.31
    // and y -5.31 to 0.21, or it would be drawn over scenery outside the water.
    for (const json& p : v) {
        EXPECT_GE(p[0].get<float>(), 30 - 4.31f);
        EXPECT_LE(p[0].get<float>(), 30 + 4.31f);
        EXPECT_GE(p[1].get<float>(), -3 - 2.31f);
        EXPECT_LE(p[1].get<float>(), -3 + 3.21f);
    }
    // Tests a point against each triangle: it is inside when it lies on the same side of all three
    // edges. Both windings are accepted, and a point on an edge counts as covered.
    auto covered = [&](float x, float y) {
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const json &a0 = v[t[i].get<size_t>()], &a1 = v[t[i + 1].get<size_t>()], &a2 = v[t[i + 2].get<size_t>()];
            auto side = [&](const json& p, const json& q) {
                return (q[0].get<float>() - p[0].get<float>()) * (y - p[1].get<float>()) -
                       (q[1].get<float>() - p[1].get<float>()) * (x - p[0].get<float>());
            };
            const float d0 = side(a0, a1), d1 = side(a1, a2), d2 = side(a2, a0);
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
        }
        return false;
    };
    // The floor runs from -2 at x 20 to -3 at x 60: about -2.25 here.
    for (float x = 27; x <= 33; x += 1) {
        // Heights -4 and -1 are both within the limits checked above, so it is the floor line
        // between them that decides, not the edge of the pool.
        EXPECT_TRUE(covered(x, -4)) << "rock under the floor at x " << x;
        EXPECT_FALSE(covered(x, -1)) << "open air above the floor at x " << x;
    }
    // A level without water has none.
    EXPECT_EQ(FindByName(AssembleLevel(SmallLevel(), "w09_01").scene["objects"], "WaterRock"), nullptr);
}

} // namespace
} // namespace lw::test
