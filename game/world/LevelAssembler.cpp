#include "game/world/LevelAssembler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/JsonNumbers.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/world/BackgroundPlacement.h"
#include "game/world/LevelCourse.h"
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

struct Outline {
    std::vector<Vec2> points;
    /// 1 smooth, 0 a sharp corner (a third value of 0 in the source: [x, y, 0]).
    std::vector<float> tensions;
};

Outline ReadOutline(Context& c, const json& src, const char* key) {
    Outline o;
    auto it = src.find(key);
    if (it == src.end()) return o;
    if (!it->is_array()) {
        c.Error(std::string("'") + key + "' must be a list of [x, y] points");
        return o;
    }
    for (const json& p : *it) {
        Vec2 v;
        if (ReadVec2(p, v)) {
            o.points.push_back(v);
            o.tensions.push_back(p.size() > 2 && p[2].is_number() ? p[2].get<float>() : 1.0f);
        } else {
            c.Error(std::string("'") + key + "' has a point that is not [x, y]");
        }
    }
    return o;
}

std::vector<Vec2> ReadPoints(Context& c, const json& src, const char* key) { return ReadOutline(c, src, key).points; }

/// Terrain edges as written by hand and by the course: in x order (equal x keep their order), repeated points
/// merged, a sharp corner kept sharp.
Outline SortedEdge(Outline o) {
    std::vector<size_t> order(o.points.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return o.points[a].x < o.points[b].x; });
    Outline out;
    for (size_t i : order) {
        if (!out.points.empty() && Vec2::Distance(out.points.back(), o.points[i]) < 0.02f) {
            out.tensions.back() = std::min(out.tensions.back(), o.tensions[i]);
            continue;
        }
        out.points.push_back(o.points[i]);
        out.tensions.push_back(o.tensions[i]);
    }
    return out;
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

/// How far terrain edges fade out (world units): one to three pixels at the sizes the game runs at, so outlines
/// are smooth without looking blurred.
constexpr float TERRAIN_SOFT_EDGE = 0.035f;

/// A terrain strip: the filled mesh between the curve and its base, and the curve as an edge outline.
json TerrainObject(const std::string& name, const Outline& outline, float base, Color color, float samplesPerUnit,
                   std::vector<Vec2>& edgeOut) {
    const std::vector<Vec2>& anchors = outline.points;
    BezierSpline spline = BezierSpline::Through(anchors, outline.tensions);
    SplineMeshSettings s;
    float width = anchors.back().x - anchors.front().x;
    // Every segment takes an equal share of the samples, so short segments (corners) need their own.
    s.samples = std::max({8, static_cast<int>(std::ceil(std::fabs(width) * samplesPerUnit)),
                          static_cast<int>(anchors.size()) * 6});
    s.yBase = base;
    s.yBaseIsOffset = false;
    s.uvProportional = true;
    s.color = color;
    SplineMeshData mesh = GenerateSplineMesh(spline, s);
    float minX = anchors.front().x;
    for (const Vec2& a : anchors) minX = std::min(minX, a.x);
    AppendSoftEdge(mesh, mesh.edge, false, base, TERRAIN_SOFT_EDGE, color, {minX, base});
    json vertices = json::array(), uv = json::array(), colors = json::array(), edge = json::array();
    for (auto& v : mesh.vertices) vertices.push_back(Vec3Json(v));
    for (auto& t : mesh.uv) uv.push_back(json::array({t.x, t.y}));
    for (auto& col : mesh.colors) colors.push_back(ColorJson(col));
    for (auto& e : mesh.edge) edge.push_back(json::array({e.x, e.y}));
    edgeOut = mesh.edge;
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
              {"fields", {{"sortingLayerName", "Midground"}, {"sortingOrder", 0}, {"shader", "Lanternwing/Terrain"}}}},
             {{"type", "EdgeCollider2D"}, {"fields", {{"points", edge}}}},
         })}};
}

/// A mesh vertex as scene data: position, uv and colour, each a list of numbers, so a clip can blend them.
struct ClipVertex {
    std::vector<float> values;
    float x() const { return values[0]; }
    float y() const { return values[1]; }
};

ClipVertex Blend(const ClipVertex& a, const ClipVertex& b, float t) {
    ClipVertex out = a;
    for (size_t i = 0; i < out.values.size() && i < b.values.size(); ++i) out.values[i] += (b.values[i] - a.values[i]) * t;
    return out;
}

/// The part of a convex polygon on one side of an axis-aligned line (Sutherland-Hodgman, one edge).
std::vector<ClipVertex> ClipSide(const std::vector<ClipVertex>& poly, int axis, float at, bool keepBelow) {
    std::vector<ClipVertex> out;
    auto coord = [&](const ClipVertex& v) { return axis == 0 ? v.x() : v.y(); };
    auto inside = [&](const ClipVertex& v) { return keepBelow ? coord(v) <= at : coord(v) >= at; };
    for (size_t i = 0; i < poly.size(); ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % poly.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) out.push_back(Blend(a, b, (at - coord(a)) / (coord(b) - coord(a))));
    }
    return out;
}

/// The rock of the terrain meshes inside a box, as one mesh drawn over the water there: water and waterfalls
/// draw in front of the swarm and the props, and this keeps the rock they overlap solid in front of them.
json WaterRockObject(const json& terrain, const std::vector<std::pair<Vec2, Vec2>>& boxes) {
    json vertices = json::array(), uv = json::array(), colors = json::array(), tris = json::array();
    int k = 0;
    for (const json& child : terrain["children"]) {
        for (const json& comp : child["components"]) {
            if (comp.value("type", "") != "TerrainMesh") continue;
            const json& f = comp["fields"];
            const json &vs = f["vertices"], &us = f["uv"], &cs = f["colors"], &ts = f["triangles"];
            auto vertex = [&](size_t i) {
                ClipVertex v;
                for (const json& part : {vs[i], us[i], cs[i]})
                    for (const json& n : part) v.values.push_back(n.get<float>());
                return v;
            };
            for (size_t t = 0; t + 2 < ts.size(); t += 3) {
                const size_t i0 = ts[t].get<size_t>(), i1 = ts[t + 1].get<size_t>(), i2 = ts[t + 2].get<size_t>();
                if (std::max({i0, i1, i2}) >= std::min({vs.size(), us.size(), cs.size()})) continue;
                const std::vector<ClipVertex> tri{vertex(i0), vertex(i1), vertex(i2)};
                for (const auto& [lo, hi] : boxes) {
                    const float minX = std::min({tri[0].x(), tri[1].x(), tri[2].x()});
                    const float maxX = std::max({tri[0].x(), tri[1].x(), tri[2].x()});
                    const float minY = std::min({tri[0].y(), tri[1].y(), tri[2].y()});
                    const float maxY = std::max({tri[0].y(), tri[1].y(), tri[2].y()});
                    if (maxX <= lo.x || minX >= hi.x || maxY <= lo.y || minY >= hi.y) continue;
                    std::vector<ClipVertex> poly = ClipSide(tri, 0, lo.x, false);
                    poly = ClipSide(poly, 0, hi.x, true);
                    poly = ClipSide(poly, 1, lo.y, false);
                    poly = ClipSide(poly, 1, hi.y, true);
                    if (poly.size() < 3) continue;
                    const int first = k;
                    for (const ClipVertex& v : poly) {
                        vertices.push_back({v.values[0], v.values[1], v.values[2]});
                        uv.push_back({v.values[3], v.values[4]});
                        colors.push_back({v.values[5], v.values[6], v.values[7], v.values[8]});
                        ++k;
                    }
                    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) tris.push_back({first, first + i, first + i + 1});
                }
            }
        }
    }
    json flat = json::array();
    for (const json& t : tris)
        for (const json& i : t) flat.push_back(i);
    return {{"name", "WaterRock"},
            {"layer", "MidgroundLayer"},
            {"components",
             json::array({
                 {{"type", "TerrainMesh"},
                  {"fields", {{"vertices", vertices}, {"uv", uv}, {"colors", colors}, {"triangles", flat}}}},
                 {{"type", "MeshRenderer"},
                  {"fields", {{"sortingLayerName", "Foreground"}, {"sortingOrder", 30}, {"shader", "Lanternwing/Terrain"}}}},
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

/// A closed terrain shape: a smooth (or straight-sided) outline through the points, filled, with a closed edge
/// outline for the collider. Returns the outline as sampled.
json ShapeObject(const std::string& name, const std::vector<Vec2>& pts, bool smooth, Color color,
                 std::vector<Vec2>& outlineOut) {
    std::vector<Vec2> outline;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 p0 = pts[(i + n - 1) % n], p1 = pts[i], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
        if (!smooth) {
            outline.push_back(p1);
            continue;
        }
        // Closed Catmull-Rom: handles a sixth of the neighbours' chord, as the open terrain curves.
        Vec2 h1 = p1 + (p2 - p0) * (1.0f / 6.0f), h2 = p2 - (p3 - p1) * (1.0f / 6.0f);
        int steps = std::max(4, static_cast<int>(Vec2::Distance(p1, p2) * 2.0f));
        for (int k = 0; k < steps; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(steps), v = 1 - u;
            outline.push_back(p1 * (v * v * v) + h1 * (3 * v * v * u) + h2 * (3 * v * u * u) + p2 * (u * u * u));
        }
    }
    outlineOut = outline;
    json vertices = json::array(), uv = json::array(), colors = json::array(), tris = json::array();
    int k = 0;
    for (const auto& tri : PolygonCollider2D::Triangulate(outline)) {
        for (const Vec2& v : tri) {
            vertices.push_back({v.x, v.y, 0});
            uv.push_back({v.x, v.y});
            colors.push_back(ColorJson(color));
            tris.push_back(k++);
        }
    }
    SplineMeshData fringe;
    AppendSoftEdge(fringe, outline, true, 0, TERRAIN_SOFT_EDGE, color, {0, 0});
    for (size_t i = 0; i < fringe.vertices.size(); ++i) {
        vertices.push_back({fringe.vertices[i].x, fringe.vertices[i].y, 0});
        uv.push_back({fringe.uv[i].x, fringe.uv[i].y});
        colors.push_back(ColorJson(fringe.colors[i]));
    }
    for (uint32_t t : fringe.triangles) tris.push_back(k + static_cast<int>(t));
    json edge = json::array();
    for (const Vec2& v : outline) edge.push_back({v.x, v.y});
    if (!outline.empty()) edge.push_back({outline.front().x, outline.front().y});
    return {{"name", name},
            {"layer", "LightObstacle"},
            {"components",
             json::array({
                 {{"type", "TerrainMesh"},
                  {"fields", {{"vertices", vertices}, {"uv", uv}, {"colors", colors}, {"triangles", tris}}}},
                 {{"type", "MeshRenderer"},
                  {"fields", {{"sortingLayerName", "Midground"}, {"sortingOrder", 0}, {"shader", "Lanternwing/Terrain"}}}},
                 {{"type", "EdgeCollider2D"}, {"fields", {{"points", edge}}}},
             })}};
}

float HeightAt(const std::vector<Vec2>& edge, float x, bool& found) {
    found = false;
    if (edge.size() < 2 || x < edge.front().x || x > edge.back().x) return 0;
    // The outline runs left to right; where a wall turns at one x the higher end wins for a floor and the
    // lower for a ceiling, which the callers pick by taking the span of every crossing segment.
    float y = 0;
    for (size_t i = 1; i < edge.size(); ++i) {
        Vec2 a = edge[i - 1], b = edge[i];
        if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x)) continue;
        float t = std::fabs(b.x - a.x) > 1e-6f ? (x - a.x) / (b.x - a.x) : 0.5f;
        float v = a.y + (b.y - a.y) * t;
        y = found ? y : v;
        found = true;
        return y;
    }
    return y;
}

/// The easy line's height at x (its first stretch over x), held at its ends; 0 without a line.
float RouteHeight(const std::vector<Vec2>& route, float x) {
    if (route.empty()) return 0;
    float left = route.front().y;
    for (size_t i = 1; i < route.size(); ++i) {
        Vec2 a = route[i - 1], b = route[i];
        if (x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && std::fabs(b.x - a.x) > 1e-3f)
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    float minX = route.front().x;
    for (Vec2 p : route) minX = std::min(minX, p.x);
    return x <= minX ? left : route.back().y;
}

/// The most a background panel leans with a climb (degrees): hills and trees on a slope, never a tumble.
constexpr float MAX_PANEL_LEAN = 20.0f;

/// The route's height averaged over 60 units around x: the background follows a level's climbs, not its dips
/// into a pool or the lanes of a turn, and even a shaft straight up is taken as a slope it can lean along.
float SmoothHeight(const std::vector<Vec2>& route, float x) {
    constexpr int SAMPLES = 61;
    float sum = 0;
    for (int i = 0; i < SAMPLES; ++i) sum += RouteHeight(route, x - 30 + static_cast<float>(i));
    return sum / SAMPLES;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len2 = Vec2::Dot(d, d);
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    return Vec2::Distance(p, a + d * t);
}

bool InsidePolygon(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

} // namespace

std::optional<float> LevelLayout::FloorAt(float x) const {
    bool found = false;
    float y = HeightAt(floor, x, found);
    return found ? std::optional<float>(y) : std::nullopt;
}

std::optional<float> LevelLayout::CeilingAt(float x) const {
    bool found = false;
    float y = HeightAt(ceiling, x, found);
    return found ? std::optional<float>(y) : std::nullopt;
}

bool LevelLayout::InsideTerrain(Vec2 p) const {
    if (auto f = FloorAt(p.x); f && p.y < *f) return true;
    if (auto c = CeilingAt(p.x); c && p.y > *c) return true;
    for (const auto& s : shapes)
        if (s.size() >= 3 && InsidePolygon(s, p)) return true;
    return false;
}

float LevelLayout::DistanceToTerrain(Vec2 p) const {
    float best = std::numeric_limits<float>::max();
    auto along = [&](const std::vector<Vec2>& line, bool closed) {
        for (size_t i = 1; i < line.size(); ++i) best = std::min(best, SegmentDistance(p, line[i - 1], line[i]));
        if (closed && line.size() > 2) best = std::min(best, SegmentDistance(p, line.back(), line.front()));
    };
    along(floor, false);
    along(ceiling, false);
    for (const auto& s : shapes) along(s, true);
    return best;
}

// The level's music: its world's song ("audio/music/world<N>" from the id "w0N_..") or the source's "music"
// clip, started when the level scene is created and stopped with a fade when it unloads; "musicChanges" turn
// its volume or switch to another song where the first wisp of the swarm flies past x (the mood changes).
static json MusicObject(Context& c, const json& src, const std::string& id) {
    std::string clip = src.value("music", std::string());
    if (clip.empty() && id.size() >= 3 && id[0] == 'w') clip = "audio/music/world" + std::to_string(std::atoi(id.c_str() + 1));
    const float volume = ReadFloat(src, "musicVolume", 0.9f);
    auto trigger = [](int type, int condition, const std::string& clipPath, float v, const std::string& trackId,
                      float fade) {
        return json{{"type", "BackgroundMusicTrigger"},
                    {"fields",
                     {{"triggerType", type},
                      {"triggerCondition", condition},
                      {"clip", clipPath},
                      {"volume", v},
                      {"loop", true},
                      {"id", trackId},
                      {"transitionDuration", fade}}}};
    };
    constexpr int PLAY = 1, STOP = 2, CHANGE_VOLUME = 3, COLLISION = 0, AWAKE = 1;
    json music = {{"name", "Music"}, {"children", json::array()}};
    music["components"] = json::array({trigger(PLAY, AWAKE, clip, volume, "level", 2.0f)});
    std::string track = "level";
    int n = 0;
    for (const json& change : src.value("musicChanges", json::array())) {
        ++n;
        if (!change.is_object() || !change.contains("at") || !change["at"].is_number()) {
            c.Error("musicChanges " + std::to_string(n) + " needs \"at\": x");
            continue;
        }
        const float x = change["at"].get<float>();
        const float fade = ReadFloat(change, "fade", 3.0f);
        json comps = json::array({{{"type", "BoxCollider2D"}, {"fields", {{"isTrigger", true}, {"size", {1.0, 60.0}}}}}});
        if (change.contains("clip") && change["clip"].is_string()) {
            // Another song: the current one fades out as the new one fades in.
            const std::string next = "level-" + std::to_string(n);
            comps.push_back(trigger(STOP, COLLISION, "", 0, track, fade));
            comps.push_back(trigger(PLAY, COLLISION, change["clip"].get<std::string>(), ReadFloat(change, "volume", volume),
                                    next, fade));
            track = next;
        } else {
            comps.push_back(trigger(CHANGE_VOLUME, COLLISION, "", ReadFloat(change, "volume", volume), track, fade));
        }
        music["children"].push_back({{"name", "MusicChange" + std::to_string(n)},
                                     {"position", Vec3Json(Vec3(x, 0, 0))},
                                     {"components", comps}});
    }
    return music;
}

namespace {

// Whether stepping from..to by step stays a level's worth of elements (and every step moves x): a range typed
// wrong (1e30) is reported instead of filling memory or never ending.
bool SpanFits(float from, float to, float step) {
    constexpr float MAX_ELEMENTS = 4000;
    if (!std::isfinite(from) || !std::isfinite(to) || !(step > 0)) return false;
    if (to < from) return true;
    return (to - from) / step <= MAX_ELEMENTS && from + step > from && to + step > to && from - step < from;
}

LevelAssembly AssembleChecked(const json& original, const std::string& sourceName) {
    LevelAssembly out;
    Context c{sourceName, out.errors};
    if (!original.is_object()) {
        c.Error("the level source must be a JSON object");
        return out;
    }
    // The course's set pieces become plain entries first; everything below reads only plain entries.
    json src = original;
    ExpandCourse(src, sourceName, out.errors);
    LevelLayout& layout = out.layout;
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
    // A world's own sky behind its farthest art; without one the camera keeps the shared level colour.
    if (palette.contains("sky"))
        objects.back()["components"][0]["fields"]["skyColor"] = ColorJson(ReadColor(c, palette, "sky", Color::Black()));

    Vec2 start{0, 0};
    if (!src.contains("start") || !ReadVec2(src["start"], start)) c.Error("'start' [x, y] is missing");
    layout.start = start;
    layout.reverse = src.value("reverse", false);
    objects.push_back({{"name", "StartPosition"},
                       {"position", Vec3Json(Vec3(start))},
                       {"components",
                        json::array({{{"type", "LevelStartPosition"},
                                      {"fields", {{"reverseDirection", layout.reverse}}}}})}});

    // Terrain: the floor fills down to its base, the ceiling up to its base, closed shapes are filled outlines.
    json terrain = {{"name", "Terrain"}, {"children", json::array()}};
    // Points written by hand run left to right; the course's are merged in by x.
    auto byX = [](Vec2 a, Vec2 b) { return a.x < b.x; };
    for (const char* key : {"floor", "ceiling"}) {
        std::vector<Vec2> own = ReadPoints(c, original, key);
        if (!std::is_sorted(own.begin(), own.end(), byX)) c.Error(std::string("'") + key + "' points must run left to right");
    }
    Outline floor = SortedEdge(ReadOutline(c, src, "floor")), ceiling = SortedEdge(ReadOutline(c, src, "ceiling"));
    if (floor.points.size() >= 2) {
        float minY = std::numeric_limits<float>::max();
        for (auto& p : floor.points) minY = std::min(minY, p.y);
        terrain["children"].push_back(TerrainObject("Floor", floor, minY - 12, terrainColor, 0.75f, layout.floor));
    } else {
        c.Error("'floor' needs at least two points");
    }
    if (ceiling.points.size() >= 2) {
        float maxY = -std::numeric_limits<float>::max();
        for (auto& p : ceiling.points) maxY = std::max(maxY, p.y);
        terrain["children"].push_back(TerrainObject("Ceiling", ceiling, maxY + 12, terrainColor, 0.75f, layout.ceiling));
    }
    if (auto sh = src.find("shapes"); sh != src.end() && sh->is_array()) {
        int n = 0;
        for (const json& shape : *sh) {
            ++n;
            std::string name = shape.is_object() ? shape.value("name", "Shape" + std::to_string(n)) : "";
            std::vector<Vec2> pts = shape.is_object() ? ReadPoints(c, shape, "points") : std::vector<Vec2>{};
            if (pts.size() < 3) {
                c.Error("shape " + std::to_string(n) + " needs \"points\": at least three [x, y]");
                continue;
            }
            std::vector<Vec2> outline;
            terrain["children"].push_back(
                ShapeObject(name, pts, shape.value("smooth", true), terrainColor, outline));
            layout.shapes.push_back(std::move(outline));
            layout.shapeNames.push_back(name);
        }
    }
    objects.push_back(terrain);

    // Collect spots in order: n01, n02, ... and the special spots s01..s03.
    json spots = {{"name", "CollectSpots"}, {"children", json::array()}};
    layout.wisps = ReadPoints(c, src, "wisps");
    for (size_t i = 0; i < layout.wisps.size(); ++i) {
        std::string nid = SpotId('n', i + 1);
        spots["children"].push_back({{"name", nid},
                                     {"position", Vec3Json(Vec3(layout.wisps[i]))},
                                     {"components", json::array({{{"type", "CollectSpot"}, {"fields", {{"id", nid}}}}})}});
    }
    layout.specials = ReadPoints(c, src, "specials");
    if (layout.specials.size() != 3)
        c.Error("a level has three special spots, this one has " + std::to_string(layout.specials.size()));
    for (size_t i = 0; i < layout.specials.size(); ++i) {
        std::string sid = SpotId('s', i + 1);
        spots["children"].push_back({{"name", sid},
                                     {"position", Vec3Json(Vec3(layout.specials[i]))},
                                     {"components", json::array({{{"type", "SpecialSpot"}, {"fields", {{"id", sid}}}}})}});
    }
    objects.push_back(spots);

    // Respawn flowers r01, r02, ...: each flower's zone spans the corridor where it stands, so the guide cannot
    // fly past it above or below.
    layout.flowers = ReadPoints(c, src, "respawns");
    for (size_t i = 0; i < layout.flowers.size(); ++i) {
        std::string rid = SpotId('r', i + 1);
        Vec2 f = layout.flowers[i];
        float bottom = layout.FloorAt(f.x).value_or(f.y - 1.5f) - 0.3f;
        float top = layout.CeilingAt(f.x).value_or(bottom + 12.0f) + 0.3f;
        for (const auto& s : layout.shapes)
            for (const Vec2& v : s)
                if (std::fabs(v.x - f.x) < 1.0f && v.y < f.y) bottom = std::min(bottom, v.y);
        layout.flowerZones.push_back({bottom, top});
        objects.push_back(
            {{"template", "Prefabs/Level/RespawnFlower"},
             {"name", std::string("RespawnFlower_") + rid},
             {"position", Vec3Json(Vec3(f))},
             {"components",
              json::array({{{"type", "RespawnSpotView"}, {"fields", {{"id", rid}}}},
                           {{"type", "BoxCollider2D"},
                            {"fields", {{"isTrigger", true},
                                        {"size", json::array({2, top - bottom})},
                                        {"offset", json::array({0, (top + bottom) * 0.5f - f.y})}}}}})}});
    }

    // Placements: any template by its resource path, with per-component fields ("hazards" is the older name).
    int placed = 0;
    for (const char* key : {"hazards", "place"}) {
        auto h = src.find(key);
        if (h == src.end()) continue;
        if (!h->is_array()) {
            c.Error(std::string("'") + key + "' must be a list of placements");
            continue;
        }
        for (const json& hz : *h) {
            ++placed;
            Vec2 at;
            if (!hz.is_object() || !hz.contains("template") || !hz["template"].is_string() || !hz.contains("at") ||
                !ReadVec2(hz["at"], at)) {
                c.Error("placement " + std::to_string(placed) + " needs a \"template\" and \"at\": [x, y]");
                continue;
            }
            LevelPlacement p;
            p.templatePath = hz["template"].get<std::string>();
            std::string base = p.templatePath.substr(p.templatePath.find_last_of('/') + 1);
            p.name = hz.value("name", (std::string(key) == "hazards" ? std::string("Hazard") : base) + std::to_string(placed));
            p.at = at;
            p.rotation = ReadFloat(hz, "rotation", 0);
            if (auto sc = hz.find("scale"); sc != hz.end()) {
                Vec2 v;
                if (sc->is_number()) p.scale = {sc->get<float>(), sc->get<float>()};
                else if (ReadVec2(*sc, v)) p.scale = v;
            }
            if (hz.value("flipX", false)) p.scale.x = -p.scale.x;
            json inst = {{"template", p.templatePath},
                         {"name", p.name},
                         {"position", Vec3Json(Vec3(at))},
                         {"rotation", json::array({0, 0, p.rotation})},
                         {"scale", json::array({p.scale.x, p.scale.y, 1})}};
            if (auto f = hz.find("fields"); f != hz.end()) {
                if (!f->is_object()) {
                    c.Error("placement " + p.name + ": \"fields\" must map component types to their fields");
                } else {
                    p.fields = *f;
                    json comps = json::array();
                    for (auto& [type, fields] : f->items()) comps.push_back({{"type", type}, {"fields", fields}});
                    inst["components"] = comps;
                }
            }
            layout.placements.push_back(p);
            objects.push_back(inst);
        }
    }
    // Where water or a waterfall overlaps the rock, the rock is drawn again over it. The boxes hold the
    // templates' extents (a pool fills its scale around its position, a waterfall's face is 1.8 by 8 units at
    // scale 1) with room for the waves, the surface sheet seen in depth and the falling water's mist.
    std::vector<std::pair<Vec2, Vec2>> wet;
    for (const LevelPlacement& p : layout.placements) {
        const std::string base = p.templatePath.substr(p.templatePath.find_last_of('/') + 1);
        const Vec2 s{std::fabs(p.scale.x), std::fabs(p.scale.y)};
        if (base == "Water") wet.push_back({p.at - Vec2{s.x + 0.3f, s.y + 0.3f}, p.at + Vec2{s.x + 0.3f, s.y + 1.2f}});
        if (base == "Waterfall") wet.push_back({p.at - Vec2{s.x + 0.3f, s.y * 4 + 1}, p.at + Vec2{s.x + 0.3f, s.y * 4 + 1}});
    }
    if (!wet.empty()) objects.push_back(WaterRockObject(terrain, wet));

    // The level end and the point the guide is flown into.
    Vec2 end, goal;
    if (!src.contains("end") || !ReadVec2(src["end"], end)) c.Error("'end' [x, y] is missing");
    if (!src.contains("goal") || !ReadVec2(src["goal"], goal)) goal = end + Vec2{6, 1};
    layout.end = end;
    layout.goal = goal;
    constexpr int GOAL_ID = 900001;
    objects.push_back({{"name", "LevelEndTarget"}, {"id", GOAL_ID}, {"position", Vec3Json(Vec3(goal))}});
    objects.push_back({{"template", "Prefabs/Level/LevelEnd"},
                       {"name", "LevelEnd"},
                       {"position", Vec3Json(Vec3(end))},
                       {"components", json::array({{{"type", "LevelEndView"}, {"fields", {{"target", GOAL_ID}}}}})}});

    // The easy line: the course's, or the start, the wisps in order and the end.
    layout.route = ReadPoints(c, src, "route");
    if (layout.route.size() < 2) {
        layout.route = {start};
        for (Vec2 w : layout.wisps) layout.route.push_back(w);
        layout.route.push_back(end);
        layout.route.push_back(goal);
    }
    json line = json::array();
    for (const Vec2& p : layout.route) line.push_back({p.x, p.y});
    // The flight from the start to the level end: along the line up to its point nearest the end.
    float length = 0, walked = 0, nearest = std::numeric_limits<float>::max();
    for (size_t i = 1; i < layout.route.size(); ++i) {
        Vec2 a = layout.route[i - 1], d = layout.route[i] - a;
        float len2 = Vec2::Dot(d, d), seg = std::sqrt(len2);
        float t = len2 > 0 ? std::clamp(Vec2::Dot(end - a, d) / len2, 0.0f, 1.0f) : 0.0f;
        if (float dist = Vec2::Distance(end, a + d * t); dist < nearest) {
            nearest = dist;
            length = walked + seg * t;
        }
        walked += seg;
    }
    objects.push_back({{"name", "FlightLine"}, {"components", json::array({{{"type", "FlightLine"}, {"fields", {{"points", line}}}}})}});
    out.length = length;
    if (auto ps = src.find("passages"); ps != src.end() && ps->is_array())
        for (const json& p : *ps)
            if (p.is_object())
                layout.passages.push_back({p.value("kind", "passage"), p.value("from", 0.0f), p.value("to", 0.0f)});

    if (auto ps = src.find("pieceSpans"); ps != src.end() && ps->is_array())
        for (const json& p : *ps)
            if (p.is_object())
                layout.pieces.push_back({p.value("piece", ""), p.value("from", 0.0f), p.value("to", 0.0f)});

    // Background layers: sprites repeated along the level at a depth, tinted towards the fog. A layer covers
    // every camera position from the level's leftmost to its rightmost point, wherever the level starts.
    float minX = std::min(start.x, end.x), maxX = std::max(start.x, goal.x);
    for (Vec2 p : layout.route) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    json background = {{"name", "Background"}, {"children", json::array()}};
    uint32_t seed = HashName(id);
    if (auto b = src.find("background"); b != src.end() && b->is_array()) {
        uint32_t k = 0;
        for (const json& layer : *b) {
            if (!layer.is_object() || !layer.contains("sprite") || !layer["sprite"].is_string()) {
                c.Error("a background layer needs a \"sprite\"");
                continue;
            }
            std::string sprite = layer["sprite"].get<std::string>();
            float depth = Clamp01(ReadFloat(layer, "depth", 0.5f));
            BackgroundPlacement place = PlaceBackgroundElement(depth, zMin, zMax, fog, colorStart);
            float from = ReadFloat(layer, "from", minX - 20), to = ReadFloat(layer, "to", maxX + 30);
            float spacing = std::max(1.0f, ReadFloat(layer, "spacing", 20));
            float y = ReadFloat(layer, "y", 0), jitterY = ReadFloat(layer, "jitterY", 0);
            float scale = ReadFloat(layer, "scale", 1), jitterScale = ReadFloat(layer, "jitterScale", 0);
            // Farther layers are spread wider so that the perspective shows them at their intended spacing; an
            // element at x is seen straight ahead when the camera is at x, and the view at that depth is
            // `spread` times wider, so the layer reaches that far past both ends.
            float spread = (place.z + 10) / 10;
            float margin = 16 * spread;
            // Layers follow the level's height, so a level that climbs keeps its hills behind it.
            int i = 0;
            if (!SpanFits(from - margin, to + margin, spacing * spread)) {
                c.Error("background layer " + sprite + " spans too far (from " + std::to_string(from) + " to " +
                        std::to_string(to) + ")");
                continue;
            }
            // A panel's ends only cross-fade into its neighbours' where both stand at the same height, so on a
            // climb each panel leans with the smoothed height. Panels are never mirrored: each fades in at its
            // left end only.
            const float step = spacing * spread;
            for (float x = from - margin; x <= to + margin; x += step, ++i, ++k) {
                float jx = Jitter(seed, k * 3) * step * 0.01f; // small: neighbours keep overlapping
                float jy = Jitter(seed, k * 3 + 1) * jitterY;
                float js = 1 + Jitter(seed, k * 3 + 2) * jitterScale;
                // The panel runs along the chord of the smoothed height between its seams (half a step to either
                // side), so it meets each neighbour at the height both chords share there.
                const float left = SmoothHeight(layout.route, x - step * 0.5f);
                const float right = SmoothHeight(layout.route, x + step * 0.5f);
                const float lean = std::clamp(std::atan2(right - left, step) * 57.29578f, -MAX_PANEL_LEAN, MAX_PANEL_LEAN);
                json panel = SpriteObject(sprite + "_" + std::to_string(i), sprite,
                                          {x + jx, (left + right) * 0.5f + (y + jy) * spread, place.z},
                                          scale * js * spread, false, place.tint, "Background", place.sortingOrder,
                                          "BackgroundLayer");
                if (std::fabs(lean) > 0.05f) panel["rotation"] = json::array({0, 0, std::round(lean * 100) / 100});
                background["children"].push_back(std::move(panel));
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
                layer, SaturatingCast<int>(prop.value("order", 0.0)), layer + "Layer"));
        }
    }
    // Decor: sprites scattered along the floor or the ceiling, the same on every build, kept clear of
    // placements and flowers and off steep walls.
    if (auto d = src.find("decor"); d != src.end() && d->is_array()) {
        int i = static_cast<int>(props["children"].size());
        uint32_t k = 0;
        float from = std::numeric_limits<float>::max(), to = -from;
        for (Vec2 p : layout.route) from = std::min(from, p.x), to = std::max(to, p.x);
        for (const json& set : *d) {
            if (!set.is_object() || !set.contains("sprites") || !set["sprites"].is_array() || set["sprites"].empty()) {
                c.Error("a decor entry needs \"sprites\": a list of sprite names");
                continue;
            }
            const json& sprites = set["sprites"];
            bool ceilingSide = set.value("on", "floor") == "ceiling";
            float every = std::max(1.0f, ReadFloat(set, "every", 6)), offset = ReadFloat(set, "offset", ceilingSide ? -0.9f : 0.15f);
            float scale = ReadFloat(set, "scale", 1), jitterScale = ReadFloat(set, "jitterScale", 0.2f);
            std::string layer = set.value("layer", "Midground");
            if (!SpanFits(from - 8, to, every * 0.6f)) {
                c.Error("decor along a route from " + std::to_string(from) + " to " + std::to_string(to) +
                        " spans too far");
                continue;
            }
            for (float x = from - 8; x <= to; ++k) {
                x += every * (1 + Jitter(seed, k * 5 + 11) * 0.4f);
                auto edgeAt = [&](float at) { return ceilingSide ? layout.CeilingAt(at) : layout.FloorAt(at); };
                auto y = edgeAt(x), l = edgeAt(x - 0.6f), r = edgeAt(x + 0.6f);
                if (!y || !l || !r || std::fabs(*r - *l) > 0.9f) continue;
                bool clear = true;
                for (const LevelPlacement& p : layout.placements) clear = clear && std::fabs(p.at.x - x) > 2.2f;
                for (Vec2 f : layout.flowers) clear = clear && std::fabs(f.x - x) > 1.8f;
                if (!clear) continue;
                size_t pick = static_cast<size_t>((Jitter(seed, k * 5 + 12) + 1) * 0.5f * static_cast<float>(sprites.size()));
                std::string sprite = sprites[std::min(pick, sprites.size() - 1)].get<std::string>();
                float z = layer == "Foreground" ? -1.0f : (layer == "Background" ? 1.0f : 0.0f);
                props["children"].push_back(SpriteObject("Decor_" + std::to_string(i++), sprite, {x, *y + offset, z},
                                                         scale * (1 + Jitter(seed, k * 5 + 13) * jitterScale),
                                                         Jitter(seed, k * 5 + 14) > 0, Color::White(), layer, 1,
                                                         layer + "Layer"));
            }
        }
    }
    objects.push_back(props);
    objects.push_back(MusicObject(c, src, id));

    out.scene = {{"name", id}, {"objects", objects}};
    return out;
}

} // namespace

LevelAssembly AssembleLevel(const json& src, const std::string& sourceName) {
    try {
        return AssembleChecked(src, sourceName);
    } catch (const json::exception& e) {
        // A value of the wrong type somewhere in the source: nothing is assembled from a half-read level.
        LevelAssembly failed;
        failed.errors.push_back(sourceName + ": " + e.what());
        return failed;
    }
}

} // namespace lw
