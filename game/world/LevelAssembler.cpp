#include "game/world/LevelAssembler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/platform/Resources.h"
#include "game/world/BackgroundPlacement.h"
#include "game/world/SplineMesh.h"

namespace lw {

using json = nlohmann::json;

namespace {

struct Context {
    const std::string& name;
    std::vector<std::string>& errors;
    void Error(const std::string& what) { errors.push_back(name + ": " + what); }
};

bool ReadVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

std::vector<Vec2> ReadPoints(Context& c, const json& src, const char* key) {
    std::vector<Vec2> pts;
    auto it = src.find(key);
    if (it == src.end()) return pts;
    if (!it->is_array()) {
        c.Error(std::string("'") + key + "' must be a list of [x, y] points");
        return pts;
    }
    for (const json& p : *it) {
        Vec2 v;
        if (ReadVec2(p, v)) pts.push_back(v);
        else c.Error(std::string("'") + key + "' has a point that is not [x, y]");
    }
    return pts;
}

/// "n01", "s02", ...: at least two digits, as the level's spot ids are written.
std::string SpotId(char prefix, size_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return std::string(1, prefix) + digits;
}

json Vec3Json(Vec3 v) { return json::array({v.x, v.y, v.z}); }
json ColorJson(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

Color ReadColor(Context& c, const json& j, const char* key, Color fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_string()) {
        Color bad{-1, -1, -1, -1};
        Color col = Color::FromHex(it->get<std::string>().c_str(), bad);
        if (!(col == bad)) return col;
    }
    c.Error(std::string("'") + key + "' must be a colour like \"#1d3b45\"");
    return fallback;
}

float ReadFloat(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
}

/// A terrain strip: the filled mesh between the curve and its base, and the curve as an edge outline.
json TerrainObject(const std::string& name, const std::vector<Vec2>& anchors, float base, Color color,
                   float samplesPerUnit) {
    BezierSpline spline = BezierSpline::Through(anchors);
    SplineMeshSettings s;
    float width = anchors.back().x - anchors.front().x;
    s.samples = std::max(8, static_cast<int>(std::ceil(std::fabs(width) * samplesPerUnit)));
    s.yBase = base;
    s.yBaseIsOffset = false;
    s.uvProportional = true;
    s.color = color;
    SplineMeshData mesh = GenerateSplineMesh(spline, s);
    json vertices = json::array(), uv = json::array(), colors = json::array(), edge = json::array();
    for (auto& v : mesh.vertices) vertices.push_back(Vec3Json(v));
    for (auto& t : mesh.uv) uv.push_back(json::array({t.x, t.y}));
    for (auto& col : mesh.colors) colors.push_back(ColorJson(col));
    for (auto& e : mesh.edge) edge.push_back(json::array({e.x, e.y}));
    json spline_points = json::array();
    for (auto& p : spline.points) spline_points.push_back(Vec3Json(p));
    return {
        {"name", name},
        {"layer", "LightObstacle"},
        {"components",
         json::array({
             {{"type", "SplineToMeshGenerator"},
              {"fields",
               {{"samples", s.samples},
                {"yBase", base},
                {"color", ColorJson(color)},
                {"yBaseIsOffset", false},
                {"uvProportional", true},
                {"spline", {{"points", spline_points}}}}}},
             {{"type", "TerrainMesh"},
              {"fields", {{"vertices", vertices}, {"uv", uv}, {"colors", colors}, {"triangles", mesh.triangles}}}},
             {{"type", "MeshRenderer"},
              {"fields", {{"sortingLayerName", "Midground"}, {"sortingOrder", 0}, {"shader", "Unlit/Color"}}}},
             {{"type", "EdgeCollider2D"}, {"fields", {{"points", edge}}}},
         })}};
}

/// A deterministic hash-based jitter in [-1, 1] so that re-assembling a level gives the same scene.
float Jitter(uint32_t seed, uint32_t i) {
    uint32_t h = seed * 2654435761u ^ (i + 0x9e3779b9u) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffff) / 32767.5f - 1.0f;
}

uint32_t HashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char ch : s) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    return h;
}

json SpriteObject(const std::string& name, const std::string& sprite, Vec3 pos, float scale, bool flipX, Color tint,
                  const std::string& sortingLayer, int order, const std::string& layer) {
    return {{"name", name},
            {"layer", layer},
            {"position", Vec3Json(pos)},
            {"scale", json::array({scale, scale, 1})},
            {"components",
             json::array({{{"type", "SpriteRenderer"},
                           {"fields",
                            {{"sprite", sprite},
                             {"color", ColorJson(tint)},
                             {"flipX", flipX},
                             {"sortingLayerName", sortingLayer},
                             {"sortingOrder", order}}}}})}};
}

} // namespace

LevelAssembly AssembleLevel(const json& src, const std::string& sourceName) {
    LevelAssembly out;
    Context c{sourceName, out.errors};
    if (!src.is_object()) {
        c.Error("the level source must be a JSON object");
        return out;
    }
    std::string id = src.value("id", sourceName);
    const json palette = src.value("palette", json::object());
    Color fog = ReadColor(c, palette, "fog", Color::FromHex("#1d3b45"));
    Color terrainColor = ReadColor(c, palette, "terrain", Color::FromHex("#05090b"));
    float colorStart = ReadFloat(palette, "colorStart", 0.35f);
    float zMin = ReadFloat(palette, "zMin", 2.0f);
    float zMax = ReadFloat(palette, "zMax", 28.0f);

    json objects = json::array();
    // The shared level root: level view, settings, guide, swarm, light, camera rig and the level's panels.
    objects.push_back({{"template", "Prefabs/Level/LevelRoot"},
                       {"name", "Level"},
                       {"components",
                        json::array({{{"type", "LevelSettings"},
                                      {"fields",
                                       {{"CameraDepth", 30},
                                        {"fogColor", ColorJson(fog)},
                                        {"colorStartPercentage", colorStart},
                                        {"zMin", zMin},
                                        {"zMax", zMax}}}}})}});

    Vec2 start{0, 0};
    if (!src.contains("start") || !ReadVec2(src["start"], start)) c.Error("'start' [x, y] is missing");
    objects.push_back({{"name", "StartPosition"},
                       {"position", Vec3Json(Vec3(start))},
                       {"components",
                        json::array({{{"type", "LevelStartPosition"},
                                      {"fields", {{"reverseDirection", src.value("reverse", false)}}}}})}});

    // Terrain: the floor fills down to its base, the ceiling up to its base.
    json terrain = {{"name", "Terrain"}, {"children", json::array()}};
    std::vector<Vec2> floor = ReadPoints(c, src, "floor"), ceiling = ReadPoints(c, src, "ceiling");
    auto byX = [](Vec2 a, Vec2 b) { return a.x < b.x; };
    if (!std::is_sorted(floor.begin(), floor.end(), byX)) c.Error("'floor' points must run left to right");
    if (!std::is_sorted(ceiling.begin(), ceiling.end(), byX)) c.Error("'ceiling' points must run left to right");
    if (floor.size() >= 2) {
        float minY = std::numeric_limits<float>::max();
        for (auto& p : floor) minY = std::min(minY, p.y);
        terrain["children"].push_back(TerrainObject("Floor", floor, minY - 12, terrainColor, 0.75f));
    } else {
        c.Error("'floor' needs at least two points");
    }
    if (ceiling.size() >= 2) {
        float maxY = -std::numeric_limits<float>::max();
        for (auto& p : ceiling) maxY = std::max(maxY, p.y);
        terrain["children"].push_back(TerrainObject("Ceiling", ceiling, maxY + 12, terrainColor, 0.75f));
    }
    objects.push_back(terrain);

    // Collect spots in order: n01, n02, ... and the special spots s01..s03.
    json spots = {{"name", "CollectSpots"}, {"children", json::array()}};
    auto wisps = ReadPoints(c, src, "wisps");
    for (size_t i = 0; i < wisps.size(); ++i) {
        std::string nid = SpotId('n', i + 1);
        spots["children"].push_back({{"name", nid},
                                     {"position", Vec3Json(Vec3(wisps[i]))},
                                     {"components", json::array({{{"type", "CollectSpot"}, {"fields", {{"id", nid}}}}})}});
    }
    auto specials = ReadPoints(c, src, "specials");
    if (specials.size() != 3) c.Error("a level has three special spots, this one has " + std::to_string(specials.size()));
    for (size_t i = 0; i < specials.size(); ++i) {
        std::string sid = SpotId('s', i + 1);
        spots["children"].push_back({{"name", sid},
                                     {"position", Vec3Json(Vec3(specials[i]))},
                                     {"components", json::array({{{"type", "SpecialSpot"}, {"fields", {{"id", sid}}}}})}});
    }
    objects.push_back(spots);

    // Respawn flowers r01, r02, ...
    auto flowers = ReadPoints(c, src, "respawns");
    for (size_t i = 0; i < flowers.size(); ++i) {
        std::string rid = SpotId('r', i + 1);
        objects.push_back({{"template", "Prefabs/Level/RespawnFlower"},
                           {"name", std::string("RespawnFlower_") + rid},
                           {"position", Vec3Json(Vec3(flowers[i]))},
                           {"components", json::array({{{"type", "RespawnSpotView"}, {"fields", {{"id", rid}}}}})}});
    }

    // Hazards and zones, creatures and props: template instances with their fields. A template given by a
    // bare name ("Butterfly") is one of the shared level templates ("Prefabs/Level/Butterfly").
    for (const char* key : {"hazards", "scenery"}) {
        auto h = src.find(key);
        if (h == src.end() || !h->is_array()) continue;
        int n = 0;
        const std::string kind = std::string(key) == "hazards" ? "hazard" : "scenery entry";
        const std::string prefix = std::string(key) == "hazards" ? "Hazard" : "Scenery";
        for (const json& hz : *h) {
            Vec2 at;
            if (!hz.is_object() || !hz.contains("template") || !hz["template"].is_string() || !hz.contains("at") ||
                !ReadVec2(hz["at"], at)) {
                c.Error(kind + " " + std::to_string(n) + " needs a \"template\" and \"at\": [x, y]");
                ++n;
                continue;
            }
            std::string templatePath = hz["template"].get<std::string>();
            if (templatePath.find('/') == std::string::npos) templatePath = "Prefabs/Level/" + templatePath;
            // A misspelt template would only be skipped when the level loads; say so while building it.
            const std::string_view prefab = "Prefabs/";
            if (templatePath.rfind(prefab, 0) == 0 &&
                Resources::FindFile("templates/" + templatePath.substr(prefab.size()), {".json"}).empty())
                c.Error(kind + " " + std::to_string(n + 1) + ": no template '" + templatePath + "'");
            json inst = {{"template", templatePath},
                         {"name", hz.value("name", prefix + std::to_string(++n))},
                         {"position", Vec3Json(Vec3(at))},
                         {"rotation", json::array({0, 0, hz.value("rotation", 0.0f)})}};
            float sc = hz.value("scale", 1.0f);
            inst["scale"] = json::array({sc * (hz.value("flipX", false) ? -1.0f : 1.0f), sc, 1});
            if (auto f = hz.find("fields"); f != hz.end() && f->is_object()) {
                json comps = json::array();
                for (auto& [type, fields] : f->items()) comps.push_back({{"type", type}, {"fields", fields}});
                inst["components"] = comps;
            }
            objects.push_back(inst);
        }
    }

    // The level end and the point the guide is flown into.
    Vec2 end, goal;
    if (!src.contains("end") || !ReadVec2(src["end"], end)) c.Error("'end' [x, y] is missing");
    if (!src.contains("goal") || !ReadVec2(src["goal"], goal)) goal = end + Vec2{6, 1};
    constexpr int GOAL_ID = 900001;
    objects.push_back({{"name", "LevelEndTarget"}, {"id", GOAL_ID}, {"position", Vec3Json(Vec3(goal))}});
    objects.push_back({{"template", "Prefabs/Level/LevelEnd"},
                       {"name", "LevelEnd"},
                       {"position", Vec3Json(Vec3(end))},
                       {"components", json::array({{{"type", "LevelEndView"}, {"fields", {{"target", GOAL_ID}}}}})}});
    out.length = end.x - start.x;

    // Background layers: sprites repeated along the level at a depth, tinted towards the fog.
    json background = {{"name", "Background"}, {"children", json::array()}};
    uint32_t seed = HashName(id);
    if (auto b = src.find("background"); b != src.end() && b->is_array()) {
        uint32_t k = 0;
        for (const json& layer : *b) {
            if (!layer.is_object() || !layer.contains("sprite")) {
                c.Error("a background layer needs a \"sprite\"");
                continue;
            }
            std::string sprite = layer["sprite"].get<std::string>();
            float depth = Clamp01(ReadFloat(layer, "depth", 0.5f));
            BackgroundPlacement place = PlaceBackgroundElement(depth, zMin, zMax, fog, colorStart);
            float from = ReadFloat(layer, "from", start.x - 20), to = ReadFloat(layer, "to", end.x + 30);
            float spacing = std::max(1.0f, ReadFloat(layer, "spacing", 20));
            float y = ReadFloat(layer, "y", 0), jitterY = ReadFloat(layer, "jitterY", 0);
            float scale = ReadFloat(layer, "scale", 1), jitterScale = ReadFloat(layer, "jitterScale", 0);
            // Farther layers are spread wider so that the perspective shows them at their intended spacing.
            float spread = (place.z + 10) / 10;
            int i = 0;
            for (float x = from * spread; x <= to * spread; x += spacing * spread, ++i, ++k) {
                float jx = Jitter(seed, k * 3) * spacing * spread * 0.04f;
                float jy = Jitter(seed, k * 3 + 1) * jitterY;
                float js = 1 + Jitter(seed, k * 3 + 2) * jitterScale;
                background["children"].push_back(SpriteObject(
                    sprite + "_" + std::to_string(i), sprite, {x + jx, (y + jy) * spread, place.z},
                    scale * js * spread, Jitter(seed, k * 7) > 0, place.tint, "Background", place.sortingOrder,
                    "BackgroundLayer"));
            }
        }
    }
    objects.push_back(background);

    // Props: single sprites in front of, on, or behind the terrain.
    json props = {{"name", "Props"}, {"children", json::array()}};
    if (auto p = src.find("props"); p != src.end() && p->is_array()) {
        int i = 0;
        for (const json& prop : *p) {
            Vec2 at;
            if (!prop.is_object() || !prop.contains("sprite") || !prop.contains("at") || !ReadVec2(prop["at"], at)) {
                c.Error("a prop needs a \"sprite\" and \"at\": [x, y]");
                continue;
            }
            std::string layer = prop.value("layer", "Foreground");
            float z = layer == "Foreground" ? -1.0f : (layer == "Background" ? 1.0f : 0.0f);
            props["children"].push_back(SpriteObject(
                "Prop_" + std::to_string(i++), prop["sprite"].get<std::string>(), {at.x, at.y, prop.value("z", z)},
                prop.value("scale", 1.0f), prop.value("flipX", false), ReadColor(c, prop, "color", Color::White()),
                layer, prop.value("order", 0), layer + "Layer"));
        }
    }
    objects.push_back(props);

    out.scene = {{"name", id}, {"objects", objects}};
    return out;
}

} // namespace lw
