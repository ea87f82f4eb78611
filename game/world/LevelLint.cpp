/*
 * Judges a level by distance flown along its route: wisp gaps, respawn flowers and hard passages
 * are placed on that one scale, spots are tested against the terrain, and a grid flood tests
 * whether the end can be reached. LintLevel runs the checks in a fixed order and appends to one
 * message list. Placements come first, because harmful ones become passages that the flower checks
 * need later. A route of fewer than two points ends the work after the spot checks, since nothing
 * can be measured along it. LintWorldList stands apart and only compares the level list with the
 * built scene names.
 */
#include "game/world/LevelLint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <set>

namespace lw {

using json = nlohmann::json;

namespace {

std::string At(Vec2 p) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return b;
}

std::string Units(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", static_cast<double>(v));
    return b;
}

// Spot ids count from 1 and are padded to two digits: prefix 'n' with index 0 gives "n01", and
// with index 99 gives "n100".
std::string SpotId(char prefix, size_t i) {
    std::string digits = std::to_string(i + 1);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return std::string(1, prefix) + digits;
}

/// Component types that make a placement something to get past, wherever the template comes from.
const std::set<std::string>& HarmfulComponents() {
    static const std::set<std::string> types = {"PoisonousThorns", "Sticky", "Smasher", "RotatingCog", "FallingTrigger"};
    return types;
}

// Descends through both "children" and "objects", so types on nested objects count too. A type
// that occurs on two objects is listed twice.
void CollectTypes(const json& object, std::vector<std::string>& types) {
    if (auto c = object.find("components"); c != object.end() && c->is_array())
        for (const json& comp : *c)
            if (comp.is_object() && comp.contains("type") && comp["type"].is_string()) types.push_back(comp["type"]);
    if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
        for (const json& child : *ch) CollectTypes(child, types);
    if (auto os = object.find("objects"); os != object.end() && os->is_array())
        for (const json& o : *os) CollectTypes(o, types);
}

/// Distances along the easy line.
struct Line {
    // pts and at run in parallel: at[i] is the distance flown from the first point to pts[i].
    // Points (0,0), (3,4), (3,10) give 0, 5, 11.
    std::vector<Vec2> pts;
    std::vector<float> at;
    explicit Line(const std::vector<Vec2>& p) : pts(p) {
        float s = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            if (i) s += Vec2::Distance(pts[i - 1], pts[i]);
            at.push_back(s);
        }
    }
    // Projects p onto each stretch, clamped to the stretch's ends, and returns the distance flown
    // at the nearest projection. How far p lies off the line does not enter the result.
    float Along(Vec2 p) const {
        float best = std::numeric_limits<float>::max(), bestS = 0;
        for (size_t i = 1; i < pts.size(); ++i) {
            Vec2 a = pts[i - 1], d = pts[i] - a;
            float len2 = Vec2::Dot(d, d);
            // Two equal points in a row make a stretch of length zero; t stays 0 there instead of
            // dividing by zero.
            float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
            float dist = Vec2::Distance(p, a + d * t);
            // The small margin lets the earlier stretch win a tie, so a point equally near two
            // stretches gets the smaller distance.
            if (dist < best - 1e-4f) {
                best = dist;
                bestS = at[i - 1] + std::sqrt(len2) * t;
            }
        }
        return bestS;
    }
    /// Along the line for the first stretch that covers x (passages are given by x).
    float AlongX(float x) const {
        for (size_t i = 1; i < pts.size(); ++i) {
            Vec2 a = pts[i - 1], b = pts[i];
            // Nearly vertical stretches are skipped because the next line divides by their width.
            // On a stretch from (0,0) to (3,4), x 1.5 gives 5 * 1.5 / 3 = 2.5 units. Stretches
            // running left work too, as both differences are then negative.
            if (x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && std::fabs(b.x - a.x) > 1e-4f)
                return at[i - 1] + Vec2::Distance(a, b) * (x - a.x) / (b.x - a.x);
        }
        // No stretch covers x: at or left of the first point counts as the start of the line,
        // anything else as its end. The line must not be empty here.
        return x <= pts.front().x ? 0 : at.back();
    }
    float Length() const { return at.empty() ? 0 : at.back(); }
};

// A stretch of x that is hard to fly, from a harmful placement or from the layout's own passages;
// "what" names it in messages.
struct Passage {
    std::string what;
    float x0, x1;
};

/// A flood over the free cells from the start; the end must be among them.
void CheckReachable(const std::string& level, const LevelLayout& L, const LevelLintRules& rules,
                    std::vector<LintMessage>& out) {
    const float cell = 0.2f;
    float minX = std::min(L.start.x, L.end.x), maxX = std::max(L.start.x, L.end.x);
    for (Vec2 p : L.route) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    minX -= 14;
    maxX += 4;
    // Both limits start inverted so that the first point replaces them. The route widens them by 6
    // units each way, which gives a finite height even for a level without floor or ceiling
    // points.
    float minY = std::numeric_limits<float>::max(), maxY = -minY;
    for (Vec2 p : L.floor) minY = std::min(minY, p.y);
    for (Vec2 p : L.ceiling) maxY = std::max(maxY, p.y);
    for (Vec2 p : L.route) {
        minY = std::min(minY, p.y - 6);
        maxY = std::max(maxY, p.y + 6);
    }
    if (L.ceiling.empty()) maxY += 6;
    const int nx = static_cast<int>((maxX - minX) / cell) + 1, ny = static_cast<int>((maxY - minY) / cell) + 1;
    // Caps the memory and time of the flood: a grid of more than 20 million cells is not searched,
    // and no message is added for it.
    if (nx <= 0 || ny <= 0 || static_cast<long>(nx) * ny > 20'000'000) return;
    std::vector<uint8_t> solid(static_cast<size_t>(nx) * ny, 0);
    auto idx = [&](int i, int j) { return static_cast<size_t>(j) * nx + i; };
    for (int i = 0; i < nx; ++i) {
        float x = minX + i * cell;
        auto f = L.FloorAt(x), c = L.CeilingAt(x);
        for (int j = 0; j < ny; ++j) {
            float y = minY + j * cell;
            // Where the level has a floor but none at this x, the whole column is solid, so the
            // flood cannot slip around the end of the terrain. A column without a ceiling stays
            // open to the top of the grid.
            if ((f && y < *f) || (c && y > *c) || (!f && !L.floor.empty())) solid[idx(i, j)] = 1;
        }
    }
    for (const auto& s : L.shapes) {
        if (s.size() < 3) continue;
        float sx0 = s[0].x, sx1 = s[0].x, sy0 = s[0].y, sy1 = s[0].y;
        for (Vec2 v : s) {
            sx0 = std::min(sx0, v.x), sx1 = std::max(sx1, v.x), sy0 = std::min(sy0, v.y), sy1 = std::max(sy1, v.y);
        }
        for (int i = std::max(0, int((sx0 - minX) / cell)); i < nx && minX + i * cell <= sx1; ++i)
            for (int j = std::max(0, int((sy0 - minY) / cell)); j < ny && minY + j * cell <= sy1; ++j) {
                Vec2 p{minX + i * cell, minY + j * cell};
                bool in = false;
                // Even-odd test: each edge crossed by a ray going right from p flips the result.
                // The first condition also drops horizontal edges, so the division never sees
                // equal heights.
                for (size_t a = 0, b = s.size() - 1; a < s.size(); b = a++)
                    if ((s[a].y > p.y) != (s[b].y > p.y) &&
                        p.x < (s[b].x - s[a].x) * (p.y - s[a].y) / (s[b].y - s[a].y) + s[a].x)
                        in = !in;
                if (in) solid[idx(i, j)] = 1;
            }
    }
    // Grow the solid cells by the guide's radius: a free cell is one the guide's centre can be in.
    const int r = static_cast<int>(std::ceil(rules.guideRadius / cell));
    // Growth reads solid and writes blocked. Reading and writing one array would grow cells that
    // were only just added, and the walls would spread across the grid.
    std::vector<uint8_t> blocked = solid;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            if (!solid[idx(i, j)]) continue;
            for (int di = -r; di <= r; ++di)
                for (int dj = -r; dj <= r; ++dj) {
                    int a = i + di, b = j + dj;
                    // Keeps the growth round: with r = 2 the offset (2,0) counts, as 4 <= 4, while
                    // (2,1) does not, as 5 > 4.
                    if (a < 0 || b < 0 || a >= nx || b >= ny || di * di + dj * dj > r * r) continue;
                    blocked[idx(a, b)] = 1;
                }
        }
    auto cellOf = [&](Vec2 p) {
        return std::pair<int, int>{static_cast<int>(std::lround((p.x - minX) / cell)),
                                   static_cast<int>(std::lround((p.y - minY) / cell))};
    };
    auto [si, sj] = cellOf(L.start);
    auto [ei, ej] = cellOf(L.end);
    if (si < 0 || sj < 0 || si >= nx || sj >= ny || blocked[idx(si, sj)]) return; // reported as a spot already
    std::vector<uint8_t> seen(blocked.size(), 0);
    std::deque<std::pair<int, int>> open{{si, sj}};
    seen[idx(si, sj)] = 1;
    // The rightmost cell reached so far; if the end is never reached, the message gives it as the
    // place where the way closes.
    int farI = si, farJ = sj;
    while (!open.empty()) {
        auto [i, j] = open.front();
        open.pop_front();
        if (i > farI) farI = i, farJ = j;
        // Steps go only sideways, up or down, so the flood cannot squeeze diagonally between two
        // blocked cells that touch at a corner.
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : d) {
            int a = i + s[0], b = j + s[1];
            if (a < 0 || b < 0 || a >= nx || b >= ny || seen[idx(a, b)] || blocked[idx(a, b)]) continue;
            // Marked when queued, not when taken out, so that a cell enters the queue once.
            seen[idx(a, b)] = 1;
            open.push_back({a, b});
        }
    }
    // The end trigger spans its corridor: any free cell of its column counts.
    bool reached = false;
    // Accepts a reached cell up to 4 columns (0.8 units) to either side of the end and less than 8
    // units above or below it. The column check is needed because the end's column may fall
    // outside the grid.
    for (int j = 0; j < ny && !reached; ++j)
        for (int di = -4; di <= 4 && !reached; ++di) {
            int a = ei + di;
            if (a >= 0 && a < nx && seen[idx(a, j)] && std::fabs(minY + j * cell - L.end.y) < 8) reached = true;
        }
    (void)ej;
    if (!reached)
        out.push_back({true, level + ": the level end at " + At(L.end) +
                                 " cannot be reached from the start: the way closes near " +
                                 At({minX + farI * cell, minY + farJ * cell})});
}

} // namespace

std::vector<LintMessage> LintLevel(const std::string& level, const LevelLayout& L, const LevelLintInput& input,
                                   const LevelLintRules& rules) {
    std::vector<LintMessage> out;
    auto error = [&](const std::string& t) { out.push_back({true, level + ": " + t}); };
    auto warning = [&](const std::string& t) { out.push_back({false, level + ": " + t}); };

    // Templates and component types exist; placements of harmful things are passages.
    std::vector<Passage> passages;
    for (const LevelPlacement& p : L.placements) {
        // Without findTemplate every placement is reported as lacking its template, whereas
        // without componentExists the type checks are simply skipped. A placement without a
        // template adds no passage either.
        std::shared_ptr<const json> templ = input.findTemplate ? input.findTemplate(p.templatePath) : nullptr;
        std::string where = "placement " + p.name + " at " + At(p.at);
        if (!templ) {
            error(where + ": there is no template \"" + p.templatePath + "\"");
            continue;
        }
        std::vector<std::string> types;
        CollectTypes(*templ, types);
        for (const std::string& t : types)
            if (input.componentExists && !input.componentExists(t))
                error("template \"" + p.templatePath + "\" (" + where + ") has an unknown component type \"" + t + "\"");
        // The keys of fields are component types. One that exists but is not in the template is
        // only a warning, since the fields then add that component.
        for (auto& [type, fields] : p.fields.items()) {
            if (input.componentExists && !input.componentExists(type))
                error(where + ": unknown component type \"" + type + "\" in its fields");
            else if (std::find(types.begin(), types.end(), type) == types.end())
                warning(where + ": the template has no " + type + "; the fields add one");
            (void)fields;
        }
        bool harmful = false;
        for (const std::string& t : types) harmful = harmful || HarmfulComponents().count(t) > 0;
        // A harmful placement counts as 3 units wide: one at x 40 covers 38.5 to 41.5.
        if (harmful) passages.push_back({p.name, p.at.x - 1.5f, p.at.x + 1.5f});
    }
    for (const LevelPassage& p : L.passages) passages.push_back({p.kind, p.from, p.to});
    // The merge below looks only at the last merged passage, so it relies on this order by left
    // edge.
    std::sort(passages.begin(), passages.end(), [](const Passage& a, const Passage& b) { return a.x0 < b.x0; });
    // Hazards close together are one passage.
    std::vector<Passage> merged;
    for (const Passage& p : passages) {
        // With passages 38.5 to 41.5 and 48.5 to 51.5, the second starts before 41.5 + 12 = 53.5,
        // so they become 38.5 to 51.5 under the first one's name. The max keeps a long passage
        // from being shortened by a small one inside it.
        if (!merged.empty() && p.x0 <= merged.back().x1 + 12) merged.back().x1 = std::max(merged.back().x1, p.x1);
        else merged.push_back(p);
    }

    // Spots lie in free space inside the playable area.
    float left = L.floor.empty() ? L.start.x - 20 : L.floor.front().x;
    float right = L.floor.empty() ? L.goal.x + 20 : L.floor.back().x;
    // Reports at most one problem per spot; the range and ceiling tests come first and end the
    // check.
    auto spot = [&](const std::string& what, Vec2 p) {
        if (p.x < left || p.x > right) {
            error(what + " at " + At(p) + " lies outside the level (its terrain runs from x " + Units(left) + " to " +
                  Units(right) + ")");
            return;
        }
        if (!L.ceiling.empty() && !L.CeilingAt(p.x)) {
            error(what + " at " + At(p) + " lies where the ceiling does not reach");
            return;
        }
        float d = L.DistanceToTerrain(p);
        if (L.InsideTerrain(p)) error(what + " at " + At(p) + " lies " + Units(d) + " units inside the terrain");
        else if (d < rules.clearance) error(what + " at " + At(p) + " is only " + Units(d) + " units from the terrain");
    };
    spot("the start", L.start);
    for (size_t i = 0; i < L.wisps.size(); ++i) spot("wisp " + SpotId('n', i), L.wisps[i]);
    for (size_t i = 0; i < L.specials.size(); ++i) spot("special wisp " + SpotId('s', i), L.specials[i]);
    for (size_t i = 0; i < L.flowers.size(); ++i) spot("respawn flower " + SpotId('r', i), L.flowers[i] + Vec2{0, 0.2f});
    if (L.wisps.empty()) error("has no wisps");

    Line line(L.route);
    // Everything below measures along the route, so the messages found so far are returned when
    // there is no stretch to measure on.
    if (line.pts.size() < 2) return out;

    // Wisp gaps on the easy line within one light at Hard.
    const float reach = rules.hardLightSeconds * rules.flightSpeed;
    float last = line.Along(L.start);
    std::string lastName = "the start";
    Vec2 lastAt = L.start;
    auto gap = [&](float s, const std::string& name, Vec2 at) {
        float g = s - last;
        if (g > reach)
            error(Units(g) + " units of flight without a wisp from " + lastName + " " + At(lastAt) + " to " + name + " " +
                  At(at) + "; a full light at Hard carries " + Units(reach));
        else if (g > 18)
            warning(Units(g) + " units between " + lastName + " and " + name + " " + At(at) + " (keep under 18)");
        // Never moves back: after wisps at 10 and then 8, one at 20 is measured from 10. Wisps are
        // taken in list order, not sorted by distance.
        last = std::max(last, s);
        lastName = name;
        lastAt = at;
    };
    for (size_t i = 0; i < L.wisps.size(); ++i) gap(line.Along(L.wisps[i]), "wisp " + SpotId('n', i), L.wisps[i]);
    gap(line.Along(L.end), "the level end", L.end);

    // Respawn flowers: never far apart, before each hard passage, never right after one, zones across the way.
    if (L.flowers.empty()) error("has no respawn flowers");
    // The start counts as a restart point like a flower. Sorting by distance lets the loops below
    // take neighbours as consecutive restarts.
    std::vector<std::pair<float, std::string>> restarts{{line.Along(L.start), "the start"}};
    for (size_t i = 0; i < L.flowers.size(); ++i) restarts.push_back({line.Along(L.flowers[i]), "flower " + SpotId('r', i)});
    std::sort(restarts.begin(), restarts.end());
    float endAt = line.Along(L.end);
    for (size_t i = 0; i < restarts.size(); ++i) {
        // The last restart is measured to the level end, so the final stretch has the same limit
        // as the others.
        float next = i + 1 < restarts.size() ? restarts[i + 1].first : endAt;
        std::string nextName = i + 1 < restarts.size() ? restarts[i + 1].second : "the level end";
        if (next - restarts[i].first > rules.flowerSpacing)
            error(Units(next - restarts[i].first) + " units of flight (about " +
                  Units((next - restarts[i].first) / 3.0f) + " s) from " + restarts[i].second + " to " + nextName +
                  " without a respawn flower");
    }
    for (const Passage& p : merged) {
        float s0 = line.AlongX(p.x0), s1 = line.AlongX(p.x1);
        // Distances along the line are never negative, so -1 can stand for "no restart before the
        // passage".
        float before = -1;
        std::string beforeName;
        // The restarts are sorted, so the last match is the nearest one before the passage. With
        // s0 at 120, a flower at 80 is 40 back and passes the default 45, while one at 70 is 50
        // back and fails.
        for (auto& [s, name] : restarts)
            if (s <= s0 + 0.5f) before = s, beforeName = name;
        if (before < 0 || s0 - before > rules.flowerBefore)
            error("the passage " + p.what + " at x " + Units(p.x0) + " has no respawn flower in the " +
                  Units(rules.flowerBefore) + " units before it (" +
                  (before < 0 ? std::string("none") : beforeName + " is " + Units(s0 - before) + " back") + ")");
        for (size_t i = 0; i < L.flowers.size(); ++i) {
            float s = line.Along(L.flowers[i]);
            if (s > s1 && s - s1 <= rules.flowerAfter)
                error("respawn flower " + SpotId('r', i) + " at " + At(L.flowers[i]) + " stands right after the passage " +
                      p.what + " at x " + Units(p.x0) + " (" + Units(s - s1) + " units); put it before");
            else if (s >= s0 && s <= s1)
                error("respawn flower " + SpotId('r', i) + " at " + At(L.flowers[i]) + " stands inside the passage " +
                      p.what);
        }
    }
    for (size_t i = 0; i < L.flowers.size() && i < L.flowerZones.size(); ++i) {
        Vec2 f = L.flowers[i];
        // Zones pair with flowers by index. A zone may overshoot the corridor but may fall short
        // by at most 0.05: between floor 0 and ceiling 6, a zone from 0.04 to 5.96 passes and one
        // from 0.1 to 6 fails. Where there is no floor, only the top is compared.
        auto fl = L.FloorAt(f.x), ce = L.CeilingAt(f.x);
        auto [bottom, top] = L.flowerZones[i];
        if (!ce) error("respawn flower " + SpotId('r', i) + " at " + At(f) + " stands where the level is open above: its zone cannot span the way");
        else if ((fl && bottom > *fl + 0.05f) || top < *ce - 0.05f)
            error("respawn flower " + SpotId('r', i) + " at " + At(f) + ": its zone (" + Units(bottom) + " to " +
                  Units(top) + ") does not span the corridor (" + Units(fl.value_or(bottom)) + " to " + Units(*ce) + ")");
    }

    // The end is reachable, and its trigger spans the corridor.
    CheckReachable(level, L, rules, out);
    if (auto fl = L.FloorAt(L.end.x), ce = L.CeilingAt(L.end.x); fl && ce && (*ce - *fl) > 16)
        error("the level end at " + At(L.end) + " stands in a corridor taller than its 16-unit trigger");

    // Length is turned into time at 3 units a second, so the default 45 to 120 s means a route of
    // 135 to 360 units.
    float seconds = line.Length() / 3.0f;
    if (seconds < rules.minSeconds || seconds > rules.maxSeconds)
        warning("about " + Units(seconds) + " s of flight; levels take 45 to 120 s");
    return out;
}

std::vector<LintMessage> LintWorldList(const json& world, const std::vector<std::string>& builtScenes) {
    std::vector<LintMessage> out;
    if (!world.is_array()) return {{true, "world.json: the level list is not a list"}};
    for (size_t i = 0; i < world.size(); ++i) {
        const json& e = world[i];
        // Entries that are not objects are passed over without a message.
        if (!e.is_object()) continue;
        std::string id = e.value("id", "?"), path = e.value("path", "");
        bool built = std::find(builtScenes.begin(), builtScenes.end(), path) != builtScenes.end();
        bool standIn = e.value("standIn", false);
        // Exactly one of built and standIn should hold. Neither is an error, because the entry
        // would have no scene and no mark; both is only a warning about a leftover mark.
        if (!built && !standIn)
            out.push_back({true, "world.json: entry " + std::to_string(i + 1) + " '" + id + "' has no built scene \"" + path +
                                     "\" and is not marked \"standIn\": true"});
        if (built && standIn)
            out.push_back({false, "world.json: entry " + std::to_string(i + 1) + " '" + id +
                                      "' is built but still marked as a stand-in"});
    }
    return out;
}

} // namespace lw
