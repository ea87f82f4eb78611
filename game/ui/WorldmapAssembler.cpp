/*
 * Builds the whole world map scene as JSON from a level list and a layout. The levels are read
 * first, and the highest world number sets how many camera stands, landscapes and star stretches
 * are made. Each world's path then gives its buttons their places, and those places in play order
 * give the stones and the unlock flights between neighbours. All parts refer to each other by
 * number, drawn from one counter, so an id must be taken before anything can point to it. Bad
 * input is mostly gathered in the errors list or replaced by a default, and building goes on.
 */
#include "game/ui/WorldmapAssembler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "engine/core/Math.h"
#include "engine/tween/TweenShapes.h"

namespace lw {

using json = nlohmann::json;

namespace {

// The place in the list is the play order and gives the button its number; worlds count from 1.
struct LevelEntry {
    std::string id;
    int world = 0;
};

// One counter serves objects and components alike, so no id is given out twice in a scene. The
// errors member is a reference to the result's own list, which has to outlive the builder.
struct Builder {
    int nextId = 1;
    std::vector<std::string>& errors;
    int Id() { return nextId++; }
};

json V3(float x, float y, float z) {
    return json::array({x, y, z});
}
json V2(float x, float y) {
    return json::array({x, y});
}

// A missing key and a value of the wrong type both give the fallback without an error, so the text
// "20" does not count as the number 20. Str follows the same rule for strings.
float Num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
std::string Str(const json& j, const char* key, const std::string& fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}
// The result refers into j or to the shared empty object, never to a local, so j must stay alive
// and unchanged while it is used.
const json& Obj(const json& j, const char* key) {
    static const json empty = json::object();
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

// The color is passed through as given, either a hex string or an array of four numbers; the star
// code uses the array to set its own alpha.
json Sprite(const std::string& sprite, json color, int order, const char* layer = "Default") {
    return {{"type", "SpriteRenderer"},
            {"fields",
             {{"sprite", sprite}, {"color", std::move(color)}, {"sortingLayerName", layer}, {"sortingOrder", order}}}};
}

// The id is drawn inside the body, after the arguments are built, so children made in the call or
// before it have lower ids than their parent. Empty component and child lists are left out of the
// JSON.
json Object(Builder& b, const std::string& name, json position, json components = json::array(),
            json children = json::array()) {
    json o = {{"name", name}, {"id", b.Id()}, {"position", std::move(position)}};
    if (!components.empty()) o["components"] = std::move(components);
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

/// A smooth curve through the points, sampled evenly in parameter; z = 0.
std::vector<Vec3> SampleCurve(const std::vector<Vec3>& pts, int perSegment) {
    std::vector<Vec3> out;
    if (pts.size() < 2) return pts;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        // The curve needs a point on each side of the segment. At the ends there is none, so the
        // neighbour is mirrored: for points at x 0 and 4 the outer ones are 0 * 2 - 4 = -4 and 4 *
        // 2 - 0 = 8.
        const Vec3 p0 = i > 0 ? pts[i - 1] : pts[i] * 2.0f - pts[i + 1];
        const Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1] * 2.0f - pts[i];
        for (int s = 0; s < perSegment; ++s)
            out.push_back(TweenShapes::CatmullRom(p0, pts[i], pts[i + 1], p3,
                                                  static_cast<float>(s) / static_cast<float>(perSegment)));
    }
    // Each segment is sampled from its start up to just before its end, so joints are not doubled
    // and the very last point has to be added here. Three points with 16 samples per segment give
    // 2 * 16 + 1 = 33.
    out.push_back(pts.back());
    return out;
}

/// Points at the given arc-length fractions (0..1) of a sampled curve.
std::vector<Vec3> AtFractions(const std::vector<Vec3>& curve, const std::vector<float>& fractions) {
    std::vector<float> length(curve.size(), 0);
    // Running total: length[i] is the distance along the curve from its start to point i.
    for (size_t i = 1; i < curve.size(); ++i)
        length[i] = length[i - 1] + Vec3::Distance(curve[i - 1], curve[i]);
    std::vector<Vec3> out;
    const float total = length.empty() ? 0 : length.back();
    for (float f : fractions) {
        const float want = f * total;
        size_t i = 1;
        // Stops at the first segment whose end reaches the wanted length, or at the last one. With
        // running lengths 0, 2 and 5 and a fraction of 0.5, the wanted length is 2.5; i becomes 2
        // and t is (2.5 - 2) / 3, about 0.17.
        while (i + 1 < curve.size() && length[i] < want)
            ++i;
        // With fewer than two points there is no segment, and length[1] does not exist, so this
        // must come before the segment is read.
        if (curve.size() < 2) {
            out.push_back(curve.empty() ? Vec3{} : curve[0]);
            continue;
        }
        const float seg = length[i] - length[i - 1];
        // Two equal neighbouring points make a segment of length 0; its start is used instead of
        // dividing by zero.
        const float t = seg > 0 ? (want - length[i - 1]) / seg : 0;
        out.push_back(Vec3::Lerp(curve[i - 1], curve[i], std::clamp(t, 0.0f, 1.0f)));
    }
    return out;
}

// Reading ends at the first bad entry and keeps the levels before it. Skipping just that entry
// would move every later level up by one place and so change its number.
std::vector<LevelEntry> ReadLevels(const json& list, std::vector<std::string>& errors) {
    std::vector<LevelEntry> levels;
    if (!list.is_array()) {
        errors.push_back("level list: not a JSON array");
        return levels;
    }
    for (const json& e : list) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("world") ||
            !e["world"].is_number_integer()) {
            errors.push_back("level list: an entry without a string id and a whole world number");
            break;
        }
        levels.push_back({e["id"].get<std::string>(), e["world"].get<int>()});
    }
    return levels;
}

// The x of a path point is relative to the world's centre, while y is taken as it is. Unusable
// points are dropped without an error, and with fewer than two left a flat line stands in: for a
// centre of 10 and a half span of 7.2 it runs from x 2.8 to 17.2 at y -0.6.
std::vector<Vec3> ReadPath(const json& world, float centreX, float halfSpan) {
    std::vector<Vec3> pts;
    if (auto it = world.find("path"); it != world.end() && it->is_array())
        for (const json& p : *it)
            if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number())
                pts.push_back({centreX + p[0].get<float>(), p[1].get<float>(), 0});
    if (pts.size() < 2) pts = {{centreX - halfSpan, -0.6f, 0}, {centreX + halfSpan, -0.6f, 0}};
    return pts;
}

} // namespace

WorldmapAssembly AssembleWorldmap(const json& levelList, const json& layout) {
    WorldmapAssembly result;
    Builder b{1, result.errors};
    const std::vector<LevelEntry> levels = ReadLevels(levelList, result.errors);
    if (!layout.is_object()) result.errors.push_back("layout: not a JSON object");
    // The conditional makes a temporary copy, and binding it to this reference keeps it alive to
    // the end of the function. The sections taken from it below refer into that copy, so they stay
    // valid as well.
    const json& lay = layout.is_object() ? layout : json::object();
    const json& cam = Obj(lay, "camera");
    const json& btn = Obj(lay, "buttons");
    const json& pathLook = Obj(lay, "path");
    const json& starLook = Obj(lay, "stars");
    const json worldsLayout = lay.contains("worlds") && lay["worlds"].is_array() ? lay["worlds"] : json::array();
    if (worldsLayout.empty()) result.errors.push_back("layout: 'worlds' must list at least one world");

    const float worldWidth = Num(lay, "worldWidth", 20);
    const float diameter = Num(btn, "diameter", 1.6f);
    const float camY = Num(cam, "y", 0);
    const float camDistance = Num(cam, "distance", 20);

    // World numbers in play order; each takes the layout entry of its number (cycling when there are more).
    int worldCount = 0;
    // The highest number counts, not how many worlds have levels: levels in worlds 1 and 3 give
    // three worlds, and world 2 gets scenery and stars but no buttons. An empty list gives 0 and a
    // map without worlds.
    for (const LevelEntry& l : levels)
        worldCount = std::max(worldCount, l.world);
    result.worlds = worldCount;
    // World 1 takes the first entry. With two entries, world 3 gives (3 - 1) % 2 = 0 and takes the
    // first one again. Callers pass numbers from 1 upward, since 0 would turn into a huge index.
    auto worldLayout = [&](int world) -> const json& {
        static const json empty = json::object();
        if (worldsLayout.empty()) return empty;
        return worldsLayout[static_cast<size_t>(world - 1) % worldsLayout.size()];
    };
    // Worlds lie side by side from x 0: at a width of 20, world 1 spans 0 to 20 with its centre at
    // 10, and world 2 has its centre at 30.
    auto centreOf = [&](int world) { return worldWidth * (static_cast<float>(world) - 0.5f); };

    json objects = json::array();

    // Camera stands, one per world.
    json standChildren = json::array();
    std::vector<int> standIds;
    for (int w = 1; w <= worldCount; ++w) {
        json stand = Object(b, "World" + std::to_string(w), V3(centreOf(w), camY, 0));
        standIds.push_back(stand["id"]);
        standChildren.push_back(stand);
    }
    objects.push_back(Object(b, "WorldPositions", V3(0, 0, 0), json::array(), standChildren));

    // The camera drags sideways between the first and the last stand and comes to rest on a stand.
    const int cameraId = b.Id(), cameraCompId = b.Id(), dragId = b.Id();
    // The same list goes to the camera's snap positions and to the map view, so index 0 means
    // world 1 in both.
    json standRefs = json::array();
    for (int id : standIds)
        standRefs.push_back(id);
    // The camera stands at negative z and looks at the map plane at z 0, so a smaller z is nearer
    // to the viewer throughout the scene. Without any worlds the drag limits both fall on the
    // centre of world 1. At the default distance 20 and field of view 35, standWidth is 2 * 20 *
    // tan(17.5 degrees) * 4 / 3, about 16.8 units.
    objects.push_back({{"name", "Main Camera"},
                       {"id", cameraId},
                       {"tag", "MainCamera"},
                       {"position", V3(centreOf(1), camY, -camDistance)},
                       {"components", json::array({{{"type", "Camera"},
                                                    {"id", cameraCompId},
                                                    {"fields",
                                                     {{"fieldOfView", Num(cam, "fieldOfView", 35)},
                                                      {"nearClipPlane", 0.3},
                                                      {"farClipPlane", 120},
                                                      {"clearFlags", "SolidColor"},
                                                      {"backgroundColor", Str(cam, "background", "#060b10")}}}},
                                                   {{"type", "CameraDrag"},
                                                    {"id", dragId},
                                                    {"fields",
                                                     {{"minX", centreOf(1)},
                                                      {"maxX", centreOf(std::max(worldCount, 1))},
                                                      {"decelerationRate", Num(cam, "decelerationRate", 0.05f)},
                                                      {"snapDuration", Num(cam, "snapDuration", 0.8f)},
                                                      {"snapPositions", standRefs},
                                                      {"shouldSnap", cam.value("shouldSnap", true)},
                                                      // A world's buttons fit the view of a 4:3 screen.
                                                      {"standWidth", 2 * camDistance * std::tan(Num(cam, "fieldOfView", 35) * 0.5f * 3.14159265f / 180.0f) * 4.0f / 3.0f}}}}})}});

    // Landscapes: sky, layered scenery and props per world.
    const float viewHalfHeight = camDistance * std::tan(Num(cam, "fieldOfView", 35) * 0.5f * 3.14159265f / 180.0f);
    json landscape = json::array();
    for (int w = 1; w <= worldCount; ++w) {
        const json& wl = worldLayout(w);
        const float cx = centreOf(w);
        json parts = json::array();
        // The sky reaches past the world on both sides and fades there, so neighbouring worlds blend.
        const float skyZ = 0.5f;
        // Things behind the map plane look smaller, so the sky is enlarged to make up for it: (20
        // + 0.5) / 20 = 1.025.
        const float depthScale = (camDistance + skyZ) / camDistance;
        parts.push_back(
            Object(b, "Sky", V3(cx, camY, skyZ),
                   json::array({Sprite("worldmap/map_sky", Str(wl, "sky", "#1d3b45"), -100, "Background")})));
        // This changes the sky just added, so nothing may be pushed between the two steps. At a
        // width of 20, a middle world gets 20 * 1.35 * 1.025 / 2, about 13.8, while the first and
        // last worlds use the factor 3 and get 30.75, because the view reaches past the ends of
        // the map.
        parts.back()["scale"] = V3(worldWidth * (w == 1 || w == worldCount ? 3.0f : 1.35f) * depthScale / 2.0f,
                                   viewHalfHeight * 2.4f * depthScale / 2.0f, 1);
        if (auto it = wl.find("layers"); it != wl.end() && it->is_array()) {
            // Layers are listed from back to front: each used one gets the next higher order,
            // starting above the sky's -100 and, for short lists, staying below the props' default
            // of -40. A layer skipped for lack of a sprite uses up no order.
            int order = -90;
            for (const json& layer : *it) {
                const float z = Num(layer, "z", 5);
                // The lower limit keeps the division below valid and makes the two filling loops
                // move on; with a spacing of 0 they would never end.
                const float spacing = std::max(0.5f, Num(layer, "spacing", 10));
                // Each world's scenery covers its own stretch of the map, so the worlds meet where the camera
                // stands half-way between them, at every depth; at the two ends of the map it reaches on as far
                // as the camera can see from there.
                const float depthFactor = (camDistance + z) / camDistance;
                // Half the width to cover at the ends of the map, measured from the world's centre
                // and widened with depth: width 20 and z 5 give (10 + 2) * 1.25 + 4 = 19.
                const float outer = (worldWidth * 0.5f + 2) * depthFactor + 4;
                const float scale = Num(layer, "scale", 1);
                const std::string sprite = Str(layer, "sprite", "");
                if (sprite.empty()) {
                    result.errors.push_back("layout: world " + std::to_string(w) + " has a layer without a sprite");
                    continue;
                }
                // Rounds up to whole tiles. Width 20, reach 1 and spacing 10 give ceil(2 - 0.01) =
                // 2; the small deduction stops a rounding error just above 2 from adding a third
                // tile. At least one is placed even when reach is 0.
                const int tiles =
                    std::max(1, static_cast<int>(std::ceil(worldWidth * Num(layer, "reach", 1) / spacing - 0.01f)));
                std::vector<float> xs;
                // The row is centred on the world: two tiles at spacing 10 stand at -5 and +5 from
                // the centre, three at -10, 0 and +10.
                for (int k = 0; k < tiles; ++k)
                    xs.push_back(cx + (static_cast<float>(k) - static_cast<float>(tiles - 1) * 0.5f) * spacing);
                // Tiles are added to the left as long as their right edge is still inside the
                // outer limit. From a first tile at -5 with spacing 10 and a limit of 19, the one
                // at -15 is added and the one at -25 is not, as its edge lies at -20. Inserting at
                // the front keeps the row in order from left to right. A map with a single world
                // is filled on both sides.
                if (w == 1)
                    for (float x = xs.front() - spacing; x + spacing * 0.5f > cx - outer; x -= spacing)
                        xs.insert(xs.begin(), x);
                if (w == worldCount)
                    for (float x = xs.back() + spacing; x - spacing * 0.5f < cx + outer; x += spacing)
                        xs.push_back(x);
                int n = 0;
                for (float x : xs) {
                    json o = Object(b, "Layer", V3(x, Num(layer, "y", 0), z),
                                    json::array({Sprite(sprite, Str(layer, "color", "#ffffff"), order,
                                                        layer.value("front", false) ? "Foreground" : "Background")}));
                    // With mirror set, every second tile is flipped through a negative x scale.
                    // The count starts anew for each layer of each world, after the extra tiles
                    // were added, so the leftmost tile is never flipped.
                    o["scale"] = V3(scale * ((n % 2 && layer.value("mirror", false)) ? -1.0f : 1.0f), scale, 1);
                    parts.push_back(o);
                    ++n;
                }
                ++order;
            }
        }
        if (auto it = wl.find("props"); it != wl.end() && it->is_array())
            for (const json& prop : *it) {
                // A prop without a place stands at the world's centre at y 0; one with an unusable
                // place is left out without an error.
                const json at = prop.value("at", json::array({0, 0}));
                if (!at.is_array() || at.size() < 2 || !at[0].is_number() || !at[1].is_number()) continue;
                json o = Object(b, "Prop", V3(cx + at[0].get<float>(), at[1].get<float>(), Num(prop, "z", 0)),
                                json::array({Sprite(Str(prop, "sprite", ""), Str(prop, "color", "#ffffff"),
                                                    static_cast<int>(Num(prop, "order", -40)),
                                                    prop.value("front", false) ? "Foreground" : "Background")}));
                const float s = Num(prop, "scale", 1);
                o["scale"] = V3(prop.value("flipX", false) ? -s : s, s, 1);
                parts.push_back(o);
            }
        // The group stands at the origin because its parts already carry map coordinates; moving
        // it would shift the scenery away from the buttons and the camera stands.
        landscape.push_back(Object(b, "Landscape" + std::to_string(w), V3(0, 0, 0), json::array(), parts));
    }
    objects.push_back(Object(b, "Landscape", V3(0, 0, 0), json::array(), landscape));

    // The stars of the sky, spread over every world; the controller finds them under its object.
    {
        // The generator is seeded from the layout, so the same layout gives the same sky each
        // time. Each star draws four numbers in a fixed order, for x, y, alpha and size; one draw
        // more or less changes every star after it.
        std::mt19937 rng(static_cast<uint32_t>(Num(starLook, "seed", 11)));
        std::uniform_real_distribution<float> unit(0, 1);
        const int perWorld = static_cast<int>(Num(starLook, "perWorld", 10));
        const float yMin = Num(starLook, "yMin", 3), yMax = Num(starLook, "yMax", 6);
        json stars = json::array();
        for (int w = 1; w <= worldCount; ++w) {
            const float left = centreOf(w) - worldWidth * 0.5f;
            // Each star has its own slot and stays between 0.2 and 0.8 of it, so neighbours cannot
            // swap places. With 10 stars on a width of 20 a slot is 2 units wide, and the first
            // star of world 1 lands between x 0.4 and 1.6.
            for (int i = 0; i < perWorld; ++i) {
                // Spread evenly with a little jitter, so every stretch of the path has its stars.
                const float x = left + worldWidth * (static_cast<float>(i) + 0.2f + 0.6f * unit(rng)) /
                                           static_cast<float>(perWorld);
                const float y = yMin + (yMax - yMin) * unit(rng);
                const float a = 0.65f + 0.35f * unit(rng);
                json star =
                    Object(b, "Star", V3(x, y, 0),
                           json::array({Sprite("worldmap/map_star", json::array({1.0f, 0.97f, 0.88f, a}), -20)}));
                const float s = 0.45f + 0.55f * unit(rng);
                star["scale"] = V3(s, s, 1);
                stars.push_back(star);
            }
        }
        // The controller sits on the very object it searches, so the id must be known before the
        // object is written; Object would draw it too late for that.
        const int starsId = b.Id();
        objects.push_back(
            {{"name", "Stars"},
             {"id", starsId},
             {"components", json::array({{{"type", "StarUnlockController"}, {"fields", {{"itemsRoot", starsId}}}}})},
             {"children", stars}});
    }

    // Buttons along the worlds' paths: each world's levels spread evenly along its path, in play order.
    std::map<int, std::vector<Vec3>> alongPath;
    for (int w = 1; w <= worldCount; ++w) {
        const std::vector<Vec3> curve = SampleCurve(ReadPath(worldLayout(w), centreOf(w), worldWidth * 0.36f), 16);
        // Counting the world's levels beforehand gives exactly one point for each of them, and the
        // hand-out below relies on that.
        const auto count =
            std::count_if(levels.begin(), levels.end(), [w](const LevelEntry& l) { return l.world == w; });
        std::vector<float> fractions;
        // Three levels stand at 0, 0.5 and 1 of the path's length. A single level goes to the
        // middle, which also avoids dividing by count - 1 = 0.
        for (int i = 0; i < count; ++i)
            fractions.push_back(count == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(count - 1));
        alongPath[w] = AtFractions(curve, fractions);
    }
    std::vector<Vec3> ordered(levels.size());
    // Counts the points already handed out in each world, so levels of different worlds may be
    // mixed in the list and still each take the next free point of their own world.
    std::map<int, size_t> taken;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int w = levels[i].world;
        if (w < 1) {
            result.errors.push_back("level list: " + levels[i].id + " has no world");
            // The level keeps a slot far to the left of the map, so that ordered and levels go on
            // sharing the same index.
            ordered[i] = {-100, 0, 0};
            continue;
        }
        ordered[i] = alongPath[w][taken[w]++];
    }

    // The path: stones along one smooth curve through every button.
    std::vector<std::vector<Vec3>> flights(levels.size());
    {
        const float spacing = Num(pathLook, "dotSpacing", 0.42f);
        const std::string dotColor = Str(pathLook, "color", "#ffe9b0b0");
        json dots = json::array();
        for (size_t i = 1; i < ordered.size(); ++i) {
            const Vec3 a = ordered[i - 1], c = ordered[i];
            // The buttons before and after the pair shape the curve, so consecutive stretches join
            // smoothly; at both ends of the list the missing neighbour is mirrored as in
            // SampleCurve.
            const Vec3 p0 = i >= 2 ? ordered[i - 2] : a * 2.0f - c;
            const Vec3 p3 = i + 1 < ordered.size() ? ordered[i + 1] : c * 2.0f - a;
            std::vector<Vec3> seg;
            for (int s = 0; s <= 24; ++s)
                seg.push_back(TweenShapes::CatmullRom(p0, a, c, p3, static_cast<float>(s) / 24));
            float length = 0;
            for (size_t s = 1; s < seg.size(); ++s)
                length += Vec3::Distance(seg[s - 1], seg[s]);
            // The flight of the unlock animation follows the path from the previous button.
            flights[i] = AtFractions(seg, {0, 0.25f, 0.5f, 0.75f, 1});
            // Stones keep this distance from the centre of a button: half its diameter and a small
            // gap, so 0.95 for a diameter of 1.6.
            const float clear = diameter * 0.5f + 0.15f;
            // Buttons this close have no room for stones between them. The flight is stored before
            // this point, so the unlock animation still gets its path.
            if (length <= 2 * clear) continue;
            // The number of gaps is rounded down and the stones are then spread over the whole
            // free stretch, so they never stand closer than the spacing asked for. A length of 5
            // leaves 5 - 1.9 = 3.1; 3.1 / 0.42 gives 7 gaps, hence 8 stones about 0.44 apart. With
            // 0 gaps a single stone lies in the middle.
            const int n = static_cast<int>((length - 2 * clear) / spacing);
            std::vector<float> fr;
            for (int d = 0; d <= n; ++d)
                fr.push_back(
                    (clear + (length - 2 * clear) * (n ? static_cast<float>(d) / static_cast<float>(n) : 0.5f)) /
                    length);
            for (const Vec3& p : AtFractions(seg, fr)) {
                // The stones lie slightly behind the buttons, which stand at z 0.
                json dot = Object(b, "PathStone", V3(p.x, p.y, 0.05f),
                                  json::array({Sprite("worldmap/map_path_dot", dotColor, 0)}));
                dot["scale"] = V3(1.1f, 1.1f, 1);
                dots.push_back(dot);
            }
        }
        objects.push_back(Object(b, "Path", V3(0, 0, 0), json::array(), dots));
    }

    // The level buttons in the world and their elements on the screen.
    const int mapId = b.Id();
    // Taken early because the map view, built last, and the button itself must name the same id.
    const int homeButtonId = b.Id();
    std::vector<int> buttonObjectIds;
    json buttons = json::array();
    json screenButtons = json::array();
    const float markSpacing = Num(btn, "markSpacing", 0.42f);
    const float markY = Num(btn, "markOffsetY", -1.05f);
    // The whole button object is scaled by this, so every offset inside it shrinks too: at
    // diameter 1.6 the scale is about 0.89, and a mark spacing of 0.42 becomes about 0.37 on the
    // map.
    const float buttonScale = diameter / 1.8f; // the button art is 1.8 units across
    for (size_t i = 0; i < levels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const Vec3 p = ordered[i];
        // A button's parts point at each other in both directions, so all their ids are drawn
        // before any of them is written.
        const int objId = b.Id(), viewId = b.Id(), pathId = b.Id();
        const int numberId = b.Id(), backgroundId = b.Id(), highlightId = b.Id(), unlockId = b.Id();
        // Each level has a second object on the screen canvas. The map button's view names the
        // Button component by uiButtonId, and the screen object follows the map button through
        // objId; both links have to be kept together.
        const int uiId = b.Id(), uiButtonId = b.Id(), uiImageId = b.Id();
        buttonObjectIds.push_back(objId);
        json onRefs = json::array(), offRefs = json::array(), marks = json::array();
        for (int m = 0; m < 3; ++m) {
            // The three marks are centred under the button, at -0.42, 0 and +0.42 for the default
            // spacing.
            const float mx = (static_cast<float>(m) - 1) * markSpacing;
            json off = Object(b, "MarkOff" + std::to_string(m + 1), V3(mx, markY, -0.01f),
                              json::array({Sprite("worldmap/map_mark_off", "#ffffff", 9)}));
            json on = Object(b, "MarkOn" + std::to_string(m + 1), V3(mx, markY, -0.02f),
                             json::array({Sprite("worldmap/map_mark_on", "#ffffff", 10)}));
            // Both versions of a mark share one place; the lit one starts inactive and lies in
            // front, so turning it on covers the other.
            on["active"] = false;
            // The two lists are filled in step: the same index means the same mark in both.
            offRefs.push_back(off["id"]);
            onRefs.push_back(on["id"]);
            marks.push_back(off);
            marks.push_back(on);
        }
        json waypoints = json::array();
        for (const Vec3& w : flights[i])
            waypoints.push_back(V3(w.x, w.y, -0.1f));
        // The first level has no button before it and so no flight; two equal points give the path
        // component a route that stays in place.
        if (waypoints.empty()) waypoints = json::array({V3(p.x, p.y, -0.1f), V3(p.x, p.y, -0.1f)});
        json children = json::array();
        // Sorting orders inside a button go up from the highlight at 4 through the rays at 5, the
        // base and lock at 6, the lit face at 7 and the number at 8 to the marks at 9 and 10. Base
        // and lock share an order and are set apart by z alone, so a new part needs a free place
        // in this row.
        children.push_back({{"name", "Highlight"},
                            {"id", highlightId},
                            {"active", false},
                            {"position", V3(0, 0, -0.1f)},
                            {"components", json::array({Sprite("worldmap/map_highlight", "#ffffff", 4),
                                                        {{"type", "TweenAnimation"},
                                                         {"fields",
                                                          {{"animationType", "Scale"},
                                                           {"endValue", V3(1.18f, 1.18f, 1)},
                                                           {"duration", 0.9f},
                                                           {"ease", "InOutSine"},
                                                           {"loops", 10},
                                                           {"loopType", "Yoyo"},
                                                           {"autoPlay", true}}}}})}});
        // The highlight and the rays breathe for a few seconds (an even count of yoyo loops ends where it began)
        // and then rest, so a map left alone is not drawn again and again.
        children.push_back({{"name", "UnlockAnimation"},
                            {"id", unlockId},
                            {"active", false},
                            {"position", V3(0, 0, 0.02f)},
                            {"components", json::array({Sprite("worldmap/map_unlock", "#ffffffd0", 5),
                                                        {{"type", "TweenAnimation"},
                                                         {"fields",
                                                          {{"animationType", "Scale"},
                                                           {"endValue", V3(1.12f, 1.12f, 1)},
                                                           {"duration", 1.2f},
                                                           {"ease", "InOutSine"},
                                                           {"loops", 6},
                                                           {"loopType", "Yoyo"},
                                                           {"autoPlay", true}}}}})}});
        // The dark base carries a small lock; the lit face covers both once the level can be played.
        json lock = Object(b, "Lock", V3(0, 0.02f, -0.005f), json::array({Sprite("ui/icon_lock", "#7f93a8c0", 6)}));
        lock["scale"] = V3(0.6f, 0.6f, 1);
        children.push_back(Object(b, "Base", V3(0, 0, 0),
                                  json::array({Sprite("worldmap/map_button_dark", "#ffffff", 6)}), json::array({lock})));
        // Inactive at first, so a button starts with its locked look. The number is a child of the
        // lit face and appears together with it.
        children.push_back({{"name", "Background"},
                            {"id", backgroundId},
                            {"active", false},
                            {"position", V3(0, 0, -0.01f)},
                            {"components", json::array({Sprite("worldmap/map_button_lit", "#ffffff", 7)})},
                            {"children", json::array({{{"name", "Number"},
                                                       {"id", numberId},
                                                       {"position", V3(0, 0.06f, -0.01f)},
                                                       {"components", json::array({{{"type", "TextMesh"},
                                                                                    {"fields",
                                                                                     {{"text", std::to_string(number)},
                                                                                      {"fontSize", 96},
                                                                                      {"characterSize", 0.8f},
                                                                                      {"fontStyle", "Bold"},
                                                                                      {"color", "#5a3208"},
                                                                                      {"sortingOrder", 8}}}}})}}})}});
        for (json& m : marks)
            children.push_back(m);
        // The previous button is always written earlier, so its id is already in buttonObjectIds
        // at i - 1; the first button gets null. The collider radius of 0.8 is scaled with the
        // button, to about 0.71 at the default diameter.
        buttons.push_back(
            {{"name", "Level" + std::to_string(number)},
             {"id", objId},
             {"position", V3(p.x, p.y, 0)},
             {"scale", V3(buttonScale, buttonScale, 1)},
             {"components",
              json::array({{{"type", "CircleCollider2D"}, {"fields", {{"radius", 0.8f}}}},
                           {{"type", "TweenPath"}, {"id", pathId}, {"fields", {{"waypoints", waypoints}}}},
                           {{"type", "WorldmapButtonView"},
                            {"id", viewId},
                            {"fields",
                             {{"levelNumber", number},
                              {"numberText", numberId},
                              {"background", backgroundId},
                              {"collectSpotOn", onRefs},
                              {"collectSpotOff", offRefs},
                              {"unlockAnimation", unlockId},
                              {"hideObjectives", false},
                              {"animationPath", pathId},
                              {"prevButton", i > 0 ? json(buttonObjectIds[i - 1]) : json(nullptr)},
                              {"highlight", highlightId},
                              {"button", uiButtonId},
                              {"cameraDrag", dragId}}}}})},
             {"children", children}});
        // On the screen: an invisible round target over the button that shows a ring while hovered or focused.
        screenButtons.push_back(
            {{"name", "Level" + std::to_string(number) + "Button"},
             {"id", uiId},
             {"components",
              json::array(
                  {{{"type", "RectTransform"},
                    {"fields", {{"anchorMin", V2(0, 0)}, {"anchorMax", V2(0, 0)}, {"sizeDelta", V2(120, 120)}}}},
                   {{"type", "Image"},
                    {"id", uiImageId},
                    {"fields", {{"sprite", "worldmap/map_focus_ring"}, {"color", "#ffffff"}}}},
                   {{"type", "Button"},
                    {"id", uiButtonId},
                    {"fields",
                     {{"targetGraphic", uiImageId},
                      {"normalColor", json::array({1, 1, 1, 0})},
                      {"highlightedColor", json::array({1, 0.95, 0.8, 0.95})},
                      {"pressedColor", json::array({1, 0.9, 0.7, 1})},
                      {"disabledColor", json::array({1, 1, 1, 0})}}}},
                   // As big as the button drawn (neighbours never overlap), and at least 88 pixels of every 720
                   // rows whatever the screen's shape.
                   {{"type", "WorldAnchor"},
                    {"fields", {{"target", objId}, {"worldDiameter", diameter}, {"minScreenShare", 0.125f}}}}})}});
    }
    // Counts every level read, including one without a world, since that one gets its button
    // objects too.
    result.buttons = static_cast<int>(levels.size());
    objects.push_back(Object(b, "Buttons", V3(0, 0, 0), json::array(), buttons));
    // This canvas has a lower sort order than the HUD, 10 against 20, so the home button stays on
    // top where a level's target passes under it.
    objects.push_back(
        {{"name", "LevelButtons"},
         {"id", b.Id()},
         {"components",
          json::array({{{"type", "Canvas"},
                        {"fields",
                         {{"sortOrder", 10}, {"referenceResolution", V2(1920, 1080)}, {"matchWidthOrHeight", 0.5}}}}})},
         {"children", screenButtons}});

    // The home button, anchored to the top-left corner; an icon, no words. Beside it at the top, the title of the
    // level to play next (for the grown-up reading along).
    const int homeImageId = b.Id();
    // This is the id of the Text component and not of the object around it; the map view's
    // levelTitle field points at it.
    const int titleTextId = b.Id();
    const json titleObject = {{"name", "LevelTitle"},
                              {"id", b.Id()},
                              {"components",
                               json::array({{{"type", "RectTransform"},
                                             {"fields",
                                              {{"anchorMin", V2(0.5, 1)},
                                               {"anchorMax", V2(0.5, 1)},
                                               {"pivot", V2(0.5, 1)},
                                               {"anchoredPosition", V2(0, -48)},
                                               {"sizeDelta", V2(1000, 110)}}}},
                                            {{"type", "Text"},
                                             {"id", titleTextId},
                                             {"fields",
                                              {{"fontSize", 64},
                                               {"fontStyle", "Bold"},
                                               {"alignment", "MiddleCenter"},
                                               {"color", {1.0, 0.95, 0.8, 1.0}},
                                               {"raycastTarget", false}}}}})}};
    objects.push_back(
        {{"name", "HUD"},
         {"id", b.Id()},
         {"components",
          json::array({{{"type", "Canvas"},
                        {"fields",
                         // The home button and the title keep their share of the height at every aspect.
                         {{"sortOrder", 20}, {"referenceResolution", V2(1920, 1080)}, {"matchWidthOrHeight", 1}}}}})},
         {"children",
          json::array(
              {{{"name", "HomeButton"},
                {"id", b.Id()},
                {"components",
                 json::array(
                     {{{"type", "RectTransform"},
                       {"fields",
                        {{"anchorMin", V2(0, 1)},
                         {"anchorMax", V2(0, 1)},
                         {"pivot", V2(0, 1)},
                         {"anchoredPosition", V2(36, -36)},
                         {"sizeDelta", V2(160, 160)}}}},
                      {{"type", "Image"}, {"id", homeImageId}, {"fields", {{"sprite", "ui/button_round"}}}},
                      {{"type", "Button"}, {"id", homeButtonId}, {"fields", {{"targetGraphic", homeImageId}}}}})},
                {"children",
                 json::array(
                     {{{"name", "Icon"},
                       {"id", b.Id()},
                       {"components",
                        json::array({{{"type", "RectTransform"},
                                      {"fields", {{"anchoredPosition", V2(0, 6)}, {"sizeDelta", V2(86, 86)}}}},
                                     {{"type", "Image"},
                                      {"fields", {{"sprite", "ui/icon_home"}, {"raycastTarget", false}}}}})}}})}}})}});
    // The last object must still be the HUD here; an object pushed in between would receive the
    // title as its child.
    objects.back()["children"].push_back(titleObject);

    // The map's own object: its view, the framework check, asset release and the map's song.
    json mapComponents = json::array({{{"type", "CheckFramework"}},
                                      {{"type", "UnloadUnusedAssets"}},
                                      {{"type", "WorldmapView"},
                                       {"id", b.Id()},
                                       {"fields",
                                        {{"worldPositions", standRefs},
                                         {"mainCamera", cameraCompId},
                                         {"cameraDrag", dragId},
                                         {"starUnlockController", nullptr},
                                         {"homeButton", homeButtonId},
                                         {"levelTitle", titleTextId}}}}});
    // A layout that names no music gets no trigger at all.
    if (std::string music = Str(lay, "music", ""); !music.empty())
        mapComponents.push_back({{"type", "BackgroundMusicTrigger"},
                                 {"fields",
                                  {{"triggerType", "Play"},
                                   {"triggerCondition", "Awake"},
                                   {"clip", music},
                                   {"volume", Num(lay, "musicVolume", 0.7f)},
                                   {"loop", true},
                                   {"id", "worldmap"},
                                   {"transitionDuration", 1.0f}}}});
    // The stars' controller is on the "Stars" object created above.
    for (json& o : objects)
        if (o["name"] == "Stars")
            for (json& c : mapComponents)
                if (c["type"] == "WorldmapView") c["fields"]["starUnlockController"] = o["id"];
    // The view comes last so that every button already exists when the map opens.
    objects.push_back({{"name", "Worldmap"}, {"id", mapId}, {"components", mapComponents}});

    // The scene is filled in even when errors were gathered, so the caller has to look at the
    // errors list to learn whether the input was complete.
    result.scene = {{"name", "05_Worldmap"}, {"objects", objects}};
    return result;
}

} // namespace lw
