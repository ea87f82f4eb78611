#include "game/world/LevelCourse.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Math.h"

namespace lw {

using json = nlohmann::json;

namespace {

/// The corridor where the previous piece left it.
struct Cursor {
    float x = 0;
    float floor = -4;
    float ceiling = 4;
    float Mid() const { return (floor + ceiling) * 0.5f; }
};

/// Collects what the pieces write, then merges it into the source.
class Writer {
public:
    Writer(const std::string& level, std::vector<std::string>& errors) : _level(level), _errors(errors) {}

    void Error(const std::string& piece, const std::string& what) { _errors.push_back(_level + ": " + piece + ": " + what); }

    void Floor(float x, float y, bool sharp = false) { Point(floor, x, y, sharp); }
    void Ceiling(float x, float y, bool sharp = false) { Point(ceiling, x, y, sharp); }
    void Shape(const std::string& name, const std::vector<Vec2>& pts, bool smooth = true) {
        json p = json::array();
        for (Vec2 v : pts) p.push_back({Round(v.x), Round(v.y)});
        shapes.push_back({{"name", name}, {"points", p}, {"smooth", smooth}});
    }
    json& Place(const std::string& templ, Vec2 at, float rotation = 0) {
        place.push_back({{"template", "Prefabs/Level/" + templ}, {"at", {Round(at.x), Round(at.y)}}});
        if (rotation != 0) place.back()["rotation"] = rotation;
        return place.back();
    }
    void Route(Vec2 p) {
        if (!route.empty()) {
            Vec2 last{route.back()[0].get<float>(), route.back()[1].get<float>()};
            if (Vec2::Distance(last, p) < 0.05f) return;
        }
        route.push_back({Round(p.x), Round(p.y)});
    }
    void Wisp(Vec2 p) { wisps.push_back({Round(p.x), Round(p.y)}); }
    void Special(Vec2 p) { specials.push_back({Round(p.x), Round(p.y)}); }
    void Flower(Vec2 p) { respawns.push_back({Round(p.x), Round(p.y)}); }
    void Passage(const std::string& kind, float from, float to) {
        passages.push_back({{"kind", kind}, {"from", Round(from)}, {"to", Round(to)}});
    }

    json floor = json::array(), ceiling = json::array(), shapes = json::array(), place = json::array();
    json route = json::array(), wisps = json::array(), specials = json::array(), respawns = json::array();
    json passages = json::array();
    /// Where each piece lies, for the level tools' maps.
    json spans = json::array();
    std::optional<Vec2> start, end, goal;
    bool startReverse = false;

private:
    static float Round(float v) { return std::round(v * 100.0f) / 100.0f; }
    void Point(json& list, float x, float y, bool sharp) {
        json p = {Round(x), Round(y)};
        if (sharp) p.push_back(0);
        list.push_back(p);
    }
    const std::string& _level;
    std::vector<std::string>& _errors;
};

float Num(const json& piece, const char* key, float fallback) {
    auto it = piece.find(key);
    return (it != piece.end() && it->is_number()) ? it->get<float>() : fallback;
}
bool Flag(const json& piece, const char* key, bool fallback) {
    auto it = piece.find(key);
    return (it != piece.end() && it->is_boolean()) ? it->get<bool>() : fallback;
}
std::string Text(const json& piece, const char* key, const std::string& fallback) {
    auto it = piece.find(key);
    return (it != piece.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

/// Deterministic wave: the same level source always gives the same terrain.
float Wave(float x, float seed) { return std::sin(x * 0.37f + seed) * 0.6f + std::sin(x * 0.13f + seed * 2.1f) * 0.4f; }

/// Points along a polyline at a spacing, starting half a spacing in; or exactly count points spread evenly.
std::vector<Vec2> Along(const std::vector<Vec2>& line, float spacing, int count) {
    std::vector<Vec2> out;
    if (line.size() < 2) return out;
    float total = 0;
    for (size_t i = 1; i < line.size(); ++i) total += Vec2::Distance(line[i - 1], line[i]);
    if (total <= 0) return out;
    if (count < 0) count = std::max(0, static_cast<int>(std::floor(total / spacing + 0.5f)));
    for (int k = 0; k < count; ++k) {
        float s = total * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
        for (size_t i = 1; i < line.size(); ++i) {
            float seg = Vec2::Distance(line[i - 1], line[i]);
            if (s <= seg || i + 1 == line.size()) {
                float t = seg > 0 ? std::min(1.0f, s / seg) : 0;
                out.push_back(line[i - 1] + (line[i] - line[i - 1]) * t);
                break;
            }
            s -= seg;
        }
    }
    return out;
}

struct PieceContext {
    Writer& w;
    Cursor& at;
    const json& piece;
    std::string name;
    float spacing;
    int index;

    /// The piece's easy line: route points, and wisps spread along it (the piece's "wisps" count, or by spacing).
    void Line(const std::vector<Vec2>& line, int defaultCount = -1) {
        for (Vec2 p : line) w.Route(p);
        int count = static_cast<int>(Num(piece, "wisps", static_cast<float>(defaultCount)));
        for (Vec2 p : Along(line, spacing, count)) w.Wisp(p);
    }
    /// A respawn flower at the piece's entrance (on by default for hard pieces).
    void FlowerAtEntrance(bool byDefault) {
        if (Flag(piece, "flower", byDefault)) w.Flower({at.x + 2.5f, at.floor + 1.6f});
    }
    void SpecialIfWanted(Vec2 p, bool byDefault) {
        if (Flag(piece, "special", byDefault)) w.Special(p);
    }
};

// ---- the pieces ----

void StartPiece(PieceContext& c) {
    float len = Num(c.piece, "length", 14);
    Cursor& a = c.at;
    a.floor = Num(c.piece, "floor", a.floor);
    a.ceiling = Num(c.piece, "ceiling", a.ceiling);
    // A closed wall behind the start so the first seconds have a back.
    c.w.Floor(a.x - 12, a.floor);
    c.w.Ceiling(a.x - 12, a.ceiling);
    c.w.Floor(a.x, a.floor);
    c.w.Ceiling(a.x, a.ceiling);
    Vec2 start{a.x + 4, a.Mid()};
    c.w.start = start;
    c.w.Route(start);
    c.w.Floor(a.x + len, a.floor);
    c.w.Ceiling(a.x + len, a.ceiling);
    c.Line({{a.x + 7, a.Mid()}, {a.x + len, a.Mid()}}, 1);
    a.x += len;
}

void RunPiece(PieceContext& c) {
    float len = Num(c.piece, "length", 24);
    Cursor& a = c.at;
    float f1 = Num(c.piece, "floor", a.floor), c1 = Num(c.piece, "ceiling", a.ceiling);
    float fw = Num(c.piece, "floorWave", 0.6f), cw = Num(c.piece, "ceilingWave", 0.6f);
    bool onCeiling = Text(c.piece, "on", "floor") == "ceiling";
    int thorns = static_cast<int>(Num(c.piece, "thorns", 0)), slime = static_cast<int>(Num(c.piece, "slime", 0));
    int hazards = thorns + slime;
    // Hazards sit on a calm edge.
    if (hazards > 0) (onCeiling ? cw : fw) = 0;
    int steps = std::max(2, static_cast<int>(len / 6));
    std::vector<Vec2> line;
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        float x = a.x + len * t;
        float ease = t * t * (3 - 2 * t);
        float edge = i == steps ? 0.0f : 1.0f; // the piece ends on its given heights
        float fy = a.floor + (f1 - a.floor) * ease + Wave(x, 1.3f + c.index) * fw * edge;
        float cy = a.ceiling + (c1 - a.ceiling) * ease + Wave(x, 4.1f + c.index * 0.7f) * cw * edge;
        c.w.Floor(x, fy);
        c.w.Ceiling(x, cy);
        line.push_back({x, (fy + cy) * 0.5f});
    }
    line.insert(line.begin(), {a.x, a.Mid()});
    c.FlowerAtEntrance(false);
    // Single hazards along the middle of the run: thorns or slime on the floor, or hanging from the ceiling.
    for (int i = 0; i < hazards; ++i) {
        float x = a.x + len * (0.3f + 0.5f * (static_cast<float>(i) + 0.5f) / static_cast<float>(hazards));
        float t = (x - a.x) / len, ease = t * t * (3 - 2 * t);
        float fy = a.floor + (f1 - a.floor) * ease, cy = a.ceiling + (c1 - a.ceiling) * ease;
        fy -= 0.1f;
        cy += 0.1f;
        const char* templ = i % 2 == 0 ? (thorns > i / 2 ? "Thorns" : "Slime") : (slime > i / 2 ? "Slime" : "Thorns");
        c.w.Place(templ, {x, onCeiling ? cy : fy}, onCeiling ? 180.0f : 0.0f);
    }
    c.Line(line);
    a = {a.x + len, f1, c1};
}

void ChamberPiece(PieceContext& c) {
    float len = Num(c.piece, "length", 30), open = Num(c.piece, "open", 6);
    Cursor a = c.at;
    float mid = a.x + len * 0.5f;
    float fLow = a.floor - open * 0.4f, cHigh = a.ceiling + open * 0.6f;
    c.w.Floor(a.x + len * 0.2f, a.floor - open * 0.15f);
    c.w.Floor(mid, fLow);
    c.w.Floor(a.x + len * 0.8f, a.floor - open * 0.15f);
    c.w.Floor(a.x + len, a.floor);
    c.w.Ceiling(a.x + len * 0.25f, a.ceiling + open * 0.4f);
    c.w.Ceiling(mid, cHigh);
    c.w.Ceiling(a.x + len * 0.75f, a.ceiling + open * 0.4f);
    c.w.Ceiling(a.x + len, a.ceiling);
    std::vector<Vec2> line{{a.x, a.Mid()}};
    if (Flag(c.piece, "pillar", false)) {
        // A pillar rises from the chamber floor; the easy line goes over it.
        float top = fLow + (cHigh - fLow) * 0.45f;
        c.w.Shape(c.name + "_pillar", {{mid - 1.6f, fLow - 2}, {mid + 1.6f, fLow - 2}, {mid + 1.1f, top - 0.6f},
                                       {mid, top}, {mid - 1.1f, top - 0.6f}});
        line.push_back({mid - 4, top + 1.5f});
        line.push_back({mid, (top + cHigh) * 0.5f});
        line.push_back({mid + 4, top + 1.5f});
        c.SpecialIfWanted({mid + 3.2f, fLow + 1.2f}, false);
    } else if (Flag(c.piece, "island", false)) {
        // A floating island in the upper half; the easy line passes under it, a nook above holds the special.
        float iy = (fLow + cHigh) * 0.5f + open * 0.15f;
        c.w.Shape(c.name + "_island", {{mid - 4, iy}, {mid - 1.5f, iy - 1.0f}, {mid + 2, iy - 0.8f}, {mid + 4.2f, iy},
                                       {mid + 1.5f, iy + 1.2f}, {mid - 2, iy + 1.0f}});
        line.push_back({mid, (fLow + iy - 1) * 0.5f});
        c.SpecialIfWanted({mid, (iy + 1.2f + cHigh) * 0.5f}, false);
    } else {
        line.push_back({mid, (fLow + cHigh) * 0.5f});
        c.SpecialIfWanted({mid + 2, cHigh - 1.4f}, false);
    }
    line.push_back({a.x + len, a.Mid()});
    c.FlowerAtEntrance(false);
    c.Line(line);
    c.at.x += len;
}

void ForkPiece(PieceContext& c) {
    // The corridor splits around an island: the easy lane on one side, a reward lane with the special on the
    // other, and both meet again past the island.
    float len = std::max(24.0f, Num(c.piece, "length", 32));
    bool up = Text(c.piece, "side", "up") == "up";
    float lane = Num(c.piece, "lane", 4.5f), thick = Num(c.piece, "island", 2.2f);
    Cursor a = c.at;
    float height = a.ceiling - a.floor;
    float total = lane * 2 + thick;
    float grow = std::max(0.0f, total - height);
    float f = a.floor - grow * 0.5f, ce = a.ceiling + grow * 0.5f;
    float x0 = a.x, x1 = a.x + len;
    c.w.Floor(x0 + 5, f);
    c.w.Floor(x1 - 5, f);
    c.w.Floor(x1, a.floor);
    c.w.Ceiling(x0 + 5, ce);
    c.w.Ceiling(x1 - 5, ce);
    c.w.Ceiling(x1, a.ceiling);
    float iy0 = f + lane, iy1 = iy0 + thick;
    c.w.Shape(c.name + "_island", {{x0 + 6, (iy0 + iy1) * 0.5f}, {x0 + 9, iy0}, {x1 - 9, iy0}, {x1 - 6, (iy0 + iy1) * 0.5f},
                                   {x1 - 9, iy1}, {x0 + 9, iy1}});
    float easyY = up ? f + lane * 0.5f : iy1 + lane * 0.5f;
    float rewardY = up ? iy1 + lane * 0.5f : f + lane * 0.5f;
    c.Line({{x0, a.Mid()}, {x0 + 7, easyY}, {x1 - 7, easyY}, {x1, a.Mid()}});
    c.SpecialIfWanted({(x0 + x1) * 0.5f, rewardY}, true);
    c.FlowerAtEntrance(false);
    c.at.x = x1;
}

void ShaftPiece(PieceContext& c) {
    // A tall, steep rise (or drop): the near wall turns at the entrance, the far wall at the exit.
    float rise = Num(c.piece, "rise", 12), width = Num(c.piece, "width", 12);
    Cursor a = c.at;
    float x0 = a.x, x1 = a.x + width;
    if (rise >= 0) {
        c.w.Ceiling(x0, a.ceiling, true);
        c.w.Ceiling(x0 + 0.6f, a.ceiling + rise, true);
        c.w.Floor(x1 - 0.6f, a.floor, true);
        c.w.Floor(x1, a.floor + rise, true);
    } else {
        c.w.Floor(x0, a.floor, true);
        c.w.Floor(x0 + 0.6f, a.floor + rise, true);
        c.w.Ceiling(x1 - 0.6f, a.ceiling, true);
        c.w.Ceiling(x1, a.ceiling + rise, true);
    }
    // A ledge halfway up the near wall gives the climb a resting shape and the special a place above it.
    if (Flag(c.piece, "ledge", true)) {
        float ly = rise >= 0 ? a.ceiling + rise * 0.45f : a.floor + rise * 0.5f;
        float lx = x0 + 0.3f;
        c.w.Shape(c.name + "_ledge", {{lx - 1.5f, ly - 0.8f}, {lx + 2.4f, ly - 0.3f}, {lx + 2.6f, ly + 0.2f},
                                      {lx - 1.5f, ly + 0.5f}},
                  false);
        c.SpecialIfWanted({lx + 1.2f, ly + 1.4f}, false);
    }
    float m0 = a.Mid(), m1 = a.Mid() + rise;
    c.FlowerAtEntrance(false);
    if (rise >= 0) c.Line({{x0, m0}, {x0 + width * 0.65f, m0 + rise * 0.25f}, {x0 + width * 0.65f, m1 - 0.5f}, {x1, m1}});
    else c.Line({{x0, m0}, {x0 + width * 0.35f, m0 - 0.5f}, {x0 + width * 0.45f, m1 + 0.5f}, {x1, m1}});
    c.at = {x1, a.floor + rise, a.ceiling + rise};
}

void GatePiece(PieceContext& c) {
    // The corridor narrows to a gap; a smasher drops through it or a cog turns in its roof.
    std::string timer = Text(c.piece, "timer", "smasher");
    float gap = Num(c.piece, "gap", timer == "cog" ? 4.6f : 4.2f), len = Num(c.piece, "length", 14);
    Cursor a = c.at;
    float mid = a.x + len * 0.5f;
    float gf = a.Mid() - gap * 0.5f, gc = a.Mid() + gap * 0.5f;
    c.FlowerAtEntrance(true);
    c.w.Floor(mid - 3, gf, true);
    c.w.Floor(mid + 3, gf, true);
    c.w.Floor(a.x + len, a.floor);
    c.w.Ceiling(mid - 3, gc, true);
    c.w.Ceiling(mid + 3, gc, true);
    c.w.Ceiling(a.x + len, a.ceiling);
    if (timer == "cog") {
        c.w.Place("Cog", {mid, gc + 0.1f}).emplace("fields", json{{"RotatingCog", {{"rotationSpeed", Num(c.piece, "speed", 60)}}}});
    } else {
        // The block is stretched to the gap, so when it is down nothing gets past above it, and when it is up it
        // hides in the roof.
        float stretch = gap / 2.1f;
        json& s = c.w.Place("Smasher", {mid, gf - 0.05f * stretch});
        s["scale"] = {1.0f, stretch};
        s["fields"] = {{"Smasher",
                        {{"upYPosition", 3.3f},
                         {"waitUp", Num(c.piece, "waitUp", 1.6f)},
                         {"waitDown", Num(c.piece, "waitDown", 0.5f)},
                         {"initialDelay", Num(c.piece, "delay", 0.0f)}}}};
    }
    c.w.Passage("gate", mid - 3, mid + 3);
    float lineY = timer == "cog" ? gf + (gap - 1.3f) * 0.4f : a.Mid();
    c.Line({{a.x, a.Mid()}, {mid - 3, lineY}, {mid + 3, lineY}, {a.x + len, a.Mid()}}, 1);
    c.at.x += len;
}

void CavePiece(PieceContext& c) {
    // A low cave whose ceiling is lined with thorns; past them a pocket in the roof holds the special.
    float len = Num(c.piece, "length", 30), height = Num(c.piece, "height", 5);
    Cursor a = c.at;
    float roof = a.floor + height;
    float x0 = a.x + 4, x1 = a.x + len - 8;
    c.FlowerAtEntrance(true);
    c.w.Ceiling(x0, roof);
    // Thorn strips (8.8 units each) side by side along the whole roof, stretched a little to meet.
    int strips = std::max(1, static_cast<int>(std::ceil((x1 - x0) / 8.8f)));
    float step = (x1 - x0) / static_cast<float>(strips);
    for (int i = 0; i < strips; ++i) {
        float x = x0 + step * (static_cast<float>(i) + 0.5f);
        c.w.Ceiling(x, roof);
        c.w.Place("ThornsStrip", {x, roof + 0.1f}, 180)["scale"] = {step / 8.8f, 1.0f};
    }
    c.w.Ceiling(x1, roof);
    bool pocket = Flag(c.piece, "special", true);
    if (pocket) {
        c.w.Ceiling(x1 + 1.5f, roof + 2.6f, true);
        c.w.Ceiling(x1 + 4.5f, roof + 2.6f, true);
        c.w.Ceiling(x1 + 6, roof);
        c.w.Special({x1 + 3, roof + 1.3f});
    }
    c.w.Ceiling(a.x + len, a.ceiling);
    // Slime on the floor turns the cave into a squeeze between two dangers.
    int slime = static_cast<int>(Num(c.piece, "slime", 0));
    for (int i = 0; i < slime; ++i) {
        float x = x0 + (x1 - x0) * (static_cast<float>(i) + 0.7f) / static_cast<float>(slime);
        c.w.Place("Slime", {x, a.floor});
    }
    c.w.Floor(a.x + len * 0.5f, a.floor);
    c.w.Floor(a.x + len, a.floor);
    c.w.Passage("cave", x0, x1);
    float lineY = a.floor + height * (slime ? 0.5f : 0.42f);
    c.Line({{a.x, a.Mid()}, {x0, lineY}, {x1, lineY}, {a.x + len, a.Mid()}});
    c.at.x += len;
}

void BasinPiece(PieceContext& c) {
    // The floor drops into a pool; the roof dips into the water, so the guide swims under it.
    float len = Num(c.piece, "length", 26), depth = Num(c.piece, "depth", 4.5f);
    Cursor a = c.at;
    float x0 = a.x + 3, x1 = a.x + len - 3, mid = (x0 + x1) * 0.5f;
    float bottom = a.floor - depth, surface = a.floor - 0.4f;
    c.FlowerAtEntrance(false);
    c.w.Floor(x0, a.floor, true);
    c.w.Floor(x0 + 2, bottom);
    c.w.Floor(mid, bottom - 0.4f);
    // A "shore" lays the far bank back over that many units, so a swimmer is not pressed against a steep wall.
    float shore = std::clamp(Num(c.piece, "shore", 0.0f), 0.0f, (x1 - mid) - 4.5f);
    c.w.Floor(x1 - 2 - shore, bottom);
    c.w.Floor(x1, a.floor, true);
    c.w.Floor(a.x + len, a.floor);
    bool dive = Flag(c.piece, "dive", true);
    if (dive) {
        c.w.Ceiling(mid - 4, a.ceiling);
        c.w.Ceiling(mid - 1.8f, surface - 1.2f);
        c.w.Ceiling(mid + 1.8f, surface - 1.2f);
        c.w.Ceiling(mid + 4, a.ceiling);
    }
    c.w.Ceiling(a.x + len, a.ceiling);
    float w = x1 - x0;
    float h = surface - bottom + 0.6f;
    c.w.Place("Water", {mid, surface - h * 0.5f})["scale"] = {w * 0.5f, h * 0.5f};
    float swimY = dive ? (bottom + surface - 1.2f) * 0.5f : surface - 1.0f;
    c.SpecialIfWanted({mid + 3, bottom + 0.9f}, false);
    if (shore > 0)
        c.Line({{a.x, a.Mid()}, {x0 + 2, surface - 0.8f}, {mid, swimY}, {x1 - 2 - shore * 0.5f, surface - 0.9f},
                {x1, a.floor + 1.6f}, {a.x + len, a.Mid()}});
    else
        c.Line({{a.x, a.Mid()}, {x0 + 2, surface - 0.8f}, {mid, swimY}, {x1 - 1.5f, surface - 0.6f}, {a.x + len, a.Mid()}});
    c.at.x += len;
}

void WaterfallPiece(PieceContext& c) {
    // Water falls from a crack in the roof across the corridor into a shallow pool: fly through it high.
    float len = Num(c.piece, "length", 14);
    Cursor a = c.at;
    float mid = a.x + len * 0.5f;
    float height = a.ceiling - a.floor;
    json& wf = c.w.Place("Waterfall", {mid, a.Mid()});
    wf["scale"] = {1.0f, height / 8.0f + 0.1f};
    if (Flag(c.piece, "strong", false)) wf["fields"] = {{"WaterfallForce", {{"strongWaterfall", true}}}};
    c.w.Floor(mid - 2.5f, a.floor, true);
    c.w.Floor(mid - 2, a.floor - 1.2f);
    c.w.Floor(mid + 2, a.floor - 1.2f);
    c.w.Floor(mid + 2.5f, a.floor, true);
    c.w.Floor(a.x + len, a.floor);
    c.w.Ceiling(a.x + len, a.ceiling);
    c.w.Place("Water", {mid, a.floor - 0.75f})["scale"] = {2.2f, 0.45f};
    c.FlowerAtEntrance(false);
    c.Line({{a.x, a.Mid()}, {mid - 2, a.ceiling - 1.2f}, {mid + 2, a.ceiling - 1.2f}, {a.x + len, a.Mid()}}, 1);
    c.at.x += len;
}

void ReversePiece(PieceContext& c) {
    // Three lanes stacked: the lower one flown right, a turn up at its end into the middle lane flown right to
    // left inside a reversing zone, a turn up at its left end into the upper lane, flown right again. A "lean"
    // slants the far wall of the first turn outwards by that many units, so the climb into the middle lane goes
    // up and forward along it instead of into a wall.
    float len = Num(c.piece, "length", 30), turn = Num(c.piece, "turn", 7), slab = Num(c.piece, "slab", 1.6f);
    float lean = std::max(0.0f, Num(c.piece, "lean", 0));
    Cursor a = c.at;
    float h = a.ceiling - a.floor;
    float x0 = a.x, xr = a.x + len + turn;
    float l2 = a.floor + h + slab, l3 = l2 + h + slab;
    // Where the far wall stands at a height (it runs from the lower lane's floor to the upper lane's).
    auto wallAt = [&](float y) { return xr - 0.4f + (lean + 0.4f) * (y - a.floor) / (l3 - a.floor); };
    float xe = xr + lean; // where the upper lane's floor starts
    // The outer walls: the ceiling turns up at the left end, the floor at the right end.
    c.w.Ceiling(x0, a.ceiling, true);
    c.w.Ceiling(x0 + 0.4f, l3 + h, true);
    c.w.Ceiling(xe + 6, l3 + h);
    c.w.Floor(xr - 0.4f, a.floor, true);
    c.w.Floor(xe, l3, true);
    c.w.Floor(xe + 6, l3);
    c.w.Shape(c.name + "_lower_slab", {{x0 - 1, a.ceiling}, {x0 + len, a.ceiling}, {x0 + len + 0.6f, a.ceiling + slab * 0.5f},
                                       {x0 + len, a.ceiling + slab}, {x0 - 1, a.ceiling + slab}},
              false);
    c.w.Shape(c.name + "_upper_slab", {{x0 + turn, l2 + h}, {xe + 1, l2 + h}, {xe + 1, l3}, {x0 + turn, l3},
                                       {x0 + turn - 0.6f, l2 + h + slab * 0.5f}},
              false);
    // The zone fills the middle lane up to the far wall.
    float zr = lean > 0 ? wallAt(l2 + h * 0.5f) : xr;
    json& zone = c.w.Place("ReverseZone", {(x0 + zr) * 0.5f + 0.2f, l2 + h * 0.5f});
    zone["scale"] = {(zr - x0 - 0.6f) / 30.0f, h / 12.0f};
    float m1 = a.Mid(), m2 = l2 + h * 0.5f, m3 = l3 + h * 0.5f;
    float up = x0 + len + turn * 0.5f;
    c.FlowerAtEntrance(false);
    if (lean > 0)
        c.Line({{x0, m1}, {up, m1}, {std::min(up + lean * 0.4f, wallAt(m2) - 2), m2}, {x0 + turn * 0.5f, m2},
                {x0 + turn * 0.5f, m3}, {xe + 6, m3}});
    else
        c.Line({{x0, m1}, {up, m1}, {up, m2}, {x0 + turn * 0.5f, m2}, {x0 + turn * 0.5f, m3}, {xr + 6, m3}});
    c.SpecialIfWanted({x0 + len * 0.5f, l2 + 1.0f}, false);
    c.at = {xe + 6, l3, l3 + h};
}

void ZoomPiece(PieceContext& c) {
    // A big room: the camera draws back on the way in and closes up again on the way out.
    float len = Num(c.piece, "length", 36), height = Num(c.piece, "height", 16), zoom = Num(c.piece, "zoom", 1.45f);
    Cursor a = c.at;
    float f = a.Mid() - height * 0.5f, ce = a.Mid() + height * 0.5f;
    c.w.Floor(a.x + 4, f + 1);
    c.w.Floor(a.x + len * 0.5f, f);
    c.w.Floor(a.x + len - 4, f + 1);
    c.w.Floor(a.x + len, a.floor);
    c.w.Ceiling(a.x + 4, ce - 1);
    c.w.Ceiling(a.x + len * 0.5f, ce);
    c.w.Ceiling(a.x + len - 4, ce - 1);
    c.w.Ceiling(a.x + len, a.ceiling);
    c.w.Place("CameraZoomTrigger", {a.x + 1, a.Mid()})["fields"] = {{"CameraZoomTrigger", {{"targetSize", zoom}}}};
    c.w.Place("CameraZoomTrigger", {a.x + len - 1, a.Mid()})["fields"] = {{"CameraZoomTrigger", {{"targetSize", 1.0f}}}};
    // Two floating islands give the room its shape; the line rises over the first and under the second.
    float mx = a.x + len * 0.5f;
    c.w.Shape(c.name + "_rock_low", {{mx - 8, f + 3}, {mx - 5, f + 1.5f}, {mx - 2, f + 3.5f}, {mx - 5, f + 5}});
    c.w.Shape(c.name + "_rock_high", {{mx + 2, ce - 4}, {mx + 5, ce - 5.5f}, {mx + 8, ce - 4}, {mx + 5, ce - 2.5f}});
    c.Line({{a.x, a.Mid()}, {mx - 5, f + 7}, {mx + 5, ce - 8.5f}, {a.x + len, a.Mid()}});
    c.SpecialIfWanted({mx + 5, ce - 1.5f}, false);
    c.at.x += len;
}

void FinalePiece(PieceContext& c) {
    // The end of a world: a tall hall that opens upwards, an arc of wisps and the goal at its top.
    float len = Num(c.piece, "length", 40), rise = Num(c.piece, "rise", 6);
    Cursor a = c.at;
    float f = a.floor, ce = a.ceiling + rise + 4;
    c.w.Floor(a.x + len * 0.3f, f - 1);
    c.w.Floor(a.x + len * 0.7f, f + rise * 0.5f);
    c.w.Floor(a.x + len + 20, f + rise * 0.5f);
    c.w.Ceiling(a.x + len * 0.3f, ce - 2);
    c.w.Ceiling(a.x + len * 0.6f, ce);
    c.w.Ceiling(a.x + len + 20, ce);
    if (Flag(c.piece, "zoom", true))
        c.w.Place("CameraZoomTrigger", {a.x + 2, a.Mid()})["fields"] = {{"CameraZoomTrigger", {{"targetSize", 1.3f}}}};
    std::vector<Vec2> arc;
    float top = (f + rise * 0.5f + ce) * 0.5f;
    for (int i = 0; i <= 6; ++i) {
        float t = static_cast<float>(i) / 6.0f;
        arc.push_back({a.x + len * t, a.Mid() + (top - a.Mid()) * std::sin(t * 1.5708f)});
    }
    c.Line(arc, static_cast<int>(len / 5));
    Vec2 end{a.x + len, top};
    c.w.end = end;
    c.w.goal = end + Vec2{6, 1};
    c.w.Route(*c.w.goal);
    c.at.x += len;
}

// ---- World 3: the current ----

void CurrentPiece(PieceContext& c) {
    // A long flooded channel under the rock: the floor drops into the water, the roof comes down below the
    // surface and the guide swims a winding stream that carries it along (swimming keeps the direction it dived
    // in with, and the current pushes that way), then rises out where the roof lifts again. An optional special
    // lies in a hollow of its bed.
    float len = std::max(30.0f, Num(c.piece, "length", 44)), depth = Num(c.piece, "depth", 6.5f);
    float wind = Num(c.piece, "wind", 0.8f);
    Cursor a = c.at;
    float x0 = a.x, x1 = a.x + len;
    float surface = a.floor - 0.4f, bottom = a.floor - depth, roof = surface - 0.5f - wind;
    float in0 = x0 + 9, in1 = x1 - 12; // the submerged stretch; the way out is a long ramp
    c.FlowerAtEntrance(false);
    c.w.Floor(x0 + 2, a.floor, true);
    c.w.Floor(x0 + 5, bottom);
    c.w.Ceiling(x0 + 5, a.ceiling);
    c.w.Ceiling(in0, roof);
    bool hollow = Flag(c.piece, "special", false);
    float mid = (in0 + in1) * 0.5f;
    std::optional<Vec2> special;
    std::vector<Vec2> line{{x0, a.Mid()}, {x0 + 5, surface - 0.9f}, {in0, (bottom + roof) * 0.5f}};
    int steps = std::max(2, static_cast<int>((in1 - in0) / 6));
    for (int i = 1; i < steps; ++i) {
        float x = in0 + (in1 - in0) * static_cast<float>(i) / static_cast<float>(steps);
        float bend = Wave(x, 2.7f + c.index) * wind;
        float fy = bottom + bend, cy = roof + bend;
        if (hollow && !special && std::fabs(x - mid) <= (in1 - in0) / static_cast<float>(steps) * 0.5f + 0.01f) {
            fy -= 1.6f;
            special = Vec2{x, fy + 1.0f};
        }
        c.w.Floor(x, fy);
        c.w.Ceiling(x, cy);
        line.push_back({x, (bottom + roof) * 0.5f + bend});
    }
    c.w.Ceiling(in1, roof);
    c.w.Ceiling(x1 - 7, a.ceiling);
    c.w.Ceiling(x1, a.ceiling);
    c.w.Floor(in1 + 1, bottom);
    c.w.Floor(x1 - 2.5f, a.floor, true);
    c.w.Floor(x1, a.floor);
    line.push_back({in1, (bottom + roof) * 0.5f});
    line.push_back({x1 - 8, surface - 1.0f});
    line.push_back({x1 - 3, a.floor + 1.5f});
    line.push_back({x1, a.Mid()});
    // One water body fills the whole channel, from the bed (and its bends) up to the open surface at both ends.
    float low = bottom - wind - (hollow ? 1.6f : 0.0f) - 0.6f;
    float wx0 = x0 + 2.2f, wx1 = x1 - 2.2f;
    json& water = c.w.Place("Water", {(wx0 + wx1) * 0.5f, (surface + low) * 0.5f});
    water["scale"] = {(wx1 - wx0) * 0.5f, (surface - low) * 0.5f};
    // The stream carries the guide along while the pointer is released.
    water["fields"] = {{"WaterForce", {{"flow", Num(c.piece, "flow", 1.5f)}}}};
    if (special) c.w.Special(*special);
    c.Line(line);
    c.at.x = x1;
}

// ---- World 4: the machine works ----

void HopperPiece(PieceContext& c) {
    // A tall hall of the works under a row of ore hoppers: each drops its rocks just ahead of whoever flies
    // through the hopper's column, so the way is flown low and steady while the rocks come down in front,
    // then over the heaps they leave on the floor.
    float len = Num(c.piece, "length", 30), height = std::max(9.0f, Num(c.piece, "height", 9));
    int hoppers = std::max(1, static_cast<int>(Num(c.piece, "hoppers", 2)));
    Cursor a = c.at;
    float x0 = a.x + 3, x1 = a.x + len - 3;
    // The hall keeps the corridor's floor and lifts its roof to the hall's height.
    float roof = a.floor + height;
    c.FlowerAtEntrance(true);
    c.w.Ceiling(x0, roof);
    c.w.Floor(x0, a.floor);
    std::vector<Vec2> line{{a.x, a.Mid()}};
    float step = (x1 - x0 - 4) / static_cast<float>(hoppers);
    for (int i = 0; i < hoppers; ++i) {
        // The trigger column spans the hall; its rocks hang 1.7-3.7 units ahead of it, just under the roof.
        float x = x0 + 2 + step * (static_cast<float>(i) + 0.3f);
        c.w.Ceiling(x + 2.6f, roof);
        c.w.Place("FallingRocks", {x, roof - 4.45f});
        // An ore trough under the hopper catches its rocks, so they stay where they fell and do not roll on.
        c.w.Floor(x + 0.4f, a.floor);
        c.w.Floor(x + 1.4f, a.floor - 1.3f);
        c.w.Floor(x + 4.0f, a.floor - 1.3f);
        c.w.Floor(x + 5.0f, a.floor);
        line.push_back({x - 1.5f, a.floor + height * 0.45f});
        line.push_back({x + 5.5f, a.floor + height * 0.55f});
    }
    c.w.Ceiling(x1, roof);
    c.w.Floor(x1, a.floor);
    c.w.Floor(a.x + len, a.floor);
    c.w.Ceiling(a.x + len, a.ceiling);
    c.w.Passage("hopper", x0, x1);
    line.push_back({a.x + len, a.Mid()});
    c.SpecialIfWanted({x1 - 1.5f, roof - 1.2f}, false);
    c.Line(line);
    c.at.x += len;
}

// ---- cave pieces: falling rocks and light beams ----

void RocksPiece(PieceContext& c) {
    // A stretch under a cracked roof: loose rocks wait in each crack and drop when the guide comes within `lead`
    // units of them, so they crash down just ahead; the corridor stays tall enough to pass over where they lie.
    float len = Num(c.piece, "length", 24), lead = Num(c.piece, "lead", 3);
    int falls = std::max(1, static_cast<int>(Num(c.piece, "falls", 1)));
    Cursor a = c.at;
    float ce = a.ceiling, crack = 1.8f;
    c.FlowerAtEntrance(true);
    float first = 0, last = 0;
    for (int i = 0; i < falls; ++i) {
        // The template's rocks hang 1.7-3.7 units right of its trigger, about 3.8 units above it.
        float ox = a.x + 5 + (len - 11) * (static_cast<float>(i) + 0.5f) / static_cast<float>(falls) - 2.7f;
        c.w.Ceiling(ox + 0.7f, ce, true);
        c.w.Ceiling(ox + 1.2f, ce + crack, true);
        c.w.Ceiling(ox + 4.2f, ce + crack, true);
        c.w.Ceiling(ox + 4.7f, ce, true);
        c.w.Place("FallingRocks", {ox, ce + crack - 4.35f})["fields"] = {
            {"BoxCollider2D", {{"offset", {-lead, 0.0f}}, {"size", {1.5f, 9.0f}}}}};
        if (i == 0) first = ox - lead;
        last = ox + 4.5f;
    }
    c.w.Floor(a.x + len * 0.5f, a.floor);
    c.w.Floor(a.x + len, a.floor);
    c.w.Ceiling(a.x + len, a.ceiling);
    c.w.Passage("rocks", first, last);
    c.SpecialIfWanted({a.x + len - 2.5f, a.floor + 0.9f}, false);
    c.Line({{a.x, a.Mid()}, {a.x + len * 0.5f, a.Mid() + 0.3f}, {a.x + len, a.Mid()}});
    c.at.x += len;
}

void BeamsPiece(PieceContext& c) {
    // A high, still hall: pale beams fall through cracks in its roof, glow mushrooms grow on its floor and
    // creatures may doze there; a quiet place between the hard ones.
    float len = Num(c.piece, "length", 30), open = Num(c.piece, "open", 3);
    int beams = std::max(0, static_cast<int>(Num(c.piece, "beams", 3)));
    int mushrooms = std::max(0, static_cast<int>(Num(c.piece, "mushrooms", 2)));
    Cursor a = c.at;
    float f = a.floor - open * 0.3f, ce = a.ceiling + open * 0.7f;
    float x0 = a.x + 5, x1 = a.x + len - 5;
    c.FlowerAtEntrance(false);
    // The hall floor turns sharply at both ends, so it lies flat where the mushrooms and creatures stand.
    c.w.Floor(x0, f, true);
    c.w.Floor(x1, f, true);
    c.w.Floor(a.x + len, a.floor);
    c.w.Ceiling(x0, ce);
    for (int i = 0; i < beams; ++i) {
        float bx = x0 + (x1 - x0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(beams);
        c.w.Ceiling(bx - 1.1f, ce, true);
        c.w.Ceiling(bx - 0.5f, ce + 1.5f, true);
        c.w.Ceiling(bx + 0.5f, ce + 1.5f, true);
        c.w.Ceiling(bx + 1.1f, ce, true);
        float tilt = (i % 2 == 0 ? 1.0f : -1.0f) * 6.0f;
        c.w.Place("LightBeam", {bx, ce + 1.2f}, tilt)["scale"] = {1.3f, (ce + 1.2f - f) / 5.0f};
    }
    c.w.Ceiling(x1, ce);
    c.w.Ceiling(a.x + len, a.ceiling);
    for (int i = 0; i < mushrooms; ++i)
        c.w.Place("GlowMushroom", {x0 + 2 + (x1 - x0 - 4) * (static_cast<float>(i) + 0.3f) / static_cast<float>(mushrooms), f});
    // Creatures of the caves (template names: a dozing MiningRobot, critters) stand on the hall floor.
    if (auto it = c.piece.find("creatures"); it != c.piece.end() && it->is_array()) {
        int n = static_cast<int>(it->size()), i = 0;
        for (const json& name : *it) {
            if (!name.is_string()) {
                c.w.Error(c.name, "\"creatures\" holds template names");
                continue;
            }
            c.w.Place(name.get<std::string>(), {x0 + 1 + (x1 - x0 - 2) * (static_cast<float>(i++) + 0.8f) / static_cast<float>(n), f});
        }
    }
    c.SpecialIfWanted({(x0 + x1) * 0.5f, ce - 1.0f}, false);
    c.Line({{a.x, a.Mid()}, {x0, (f + ce) * 0.5f - 0.4f}, {x1, (f + ce) * 0.5f - 0.4f}, {a.x + len, a.Mid()}});
    c.at.x += len;
}

const std::map<std::string, std::function<void(PieceContext&)>>& Pieces() {
    static const std::map<std::string, std::function<void(PieceContext&)>> pieces = {
        {"start", StartPiece},   {"run", RunPiece},     {"chamber", ChamberPiece},     {"fork", ForkPiece},
        {"shaft", ShaftPiece},   {"gate", GatePiece},   {"cave", CavePiece},           {"basin", BasinPiece},
        {"waterfall", WaterfallPiece}, {"reverse", ReversePiece}, {"zoom", ZoomPiece}, {"finale", FinalePiece},
        {"current", CurrentPiece},
        {"hopper", HopperPiece},
        {"rocks", RocksPiece},   {"beams", BeamsPiece},
    };
    return pieces;
}

void Append(json& source, const char* key, const json& items) {
    if (items.empty()) return;
    json& list = source[key];
    if (!list.is_array()) list = json::array();
    for (const json& i : items) list.push_back(i);
}

} // namespace

const std::vector<std::string>& CoursePieceKinds() {
    static const std::vector<std::string> kinds = {"start", "run",       "chamber", "fork", "shaft", "gate",
                                                   "cave",  "basin",     "waterfall", "reverse", "zoom", "finale",
                                                   "current", "hopper", "rocks", "beams"};
    return kinds;
}

void ExpandCourse(json& source, const std::string& levelName, std::vector<std::string>& errors) {
    auto it = source.find("course");
    if (it == source.end()) return;
    Writer w(levelName, errors);
    const json& course = *it;
    if (!course.is_object() || !course.contains("pieces") || !course["pieces"].is_array()) {
        errors.push_back(levelName + ": 'course' needs a list of \"pieces\"");
        return;
    }
    Cursor at;
    at.x = Num(course, "x", 0);
    at.floor = Num(course, "floor", -4);
    at.ceiling = Num(course, "ceiling", 4);
    float spacing = Num(course, "wispSpacing", 8);
    int index = 0;
    for (const json& piece : course["pieces"]) {
        std::string kind = piece.is_object() ? Text(piece, "piece", "") : "";
        std::string name = kind + "#" + std::to_string(index + 1);
        auto p = Pieces().find(kind);
        if (p == Pieces().end()) {
            w.Error(name.empty() ? "piece" : name, "unknown piece \"" + kind + "\"");
            ++index;
            continue;
        }
        float before = at.x;
        PieceContext ctx{w, at, piece, kind + "_" + std::to_string(index + 1), spacing, index};
        p->second(ctx);
        w.spans.push_back({{"piece", kind}, {"from", before}, {"to", at.x}});
        if (at.x <= before && kind != "start") w.Error(name, "has no length");
        if (at.ceiling - at.floor < 4) w.Error(name, "leaves a corridor lower than 4 units");
        ++index;
    }
    if (!w.end) {
        // Without a finale the level ends a little after the last piece.
        w.Floor(at.x + 24, at.floor);
        w.Ceiling(at.x + 24, at.ceiling);
        w.end = Vec2{at.x + 4, at.Mid()};
        w.Route(*w.end);
    }
    Append(source, "floor", w.floor);
    Append(source, "ceiling", w.ceiling);
    Append(source, "shapes", w.shapes);
    Append(source, "place", w.place);
    Append(source, "wisps", w.wisps);
    Append(source, "specials", w.specials);
    Append(source, "respawns", w.respawns);
    Append(source, "route", w.route);
    Append(source, "passages", w.passages);
    source["pieceSpans"] = w.spans;
    auto vec = [](Vec2 v) { return json::array({v.x, v.y}); };
    if (w.start && !source.contains("start")) source["start"] = vec(*w.start);
    if (w.end && !source.contains("end")) source["end"] = vec(*w.end);
    if (w.goal && !source.contains("goal")) source["goal"] = vec(*w.goal);
}

} // namespace lw
