/*
 * Edits to a level all take one path: an action builds an EditorCommand, Run applies it through
 * the undo stack to the document's source, and Refresh expands that source again and rebuilds the
 * item list. The written source and the expanded one are kept apart; items carry pointers into the
 * expanded one, and Run decides whether such a pointer can be used on the source as it stands.
 * Since every refresh empties the list, an EditorItem pointer or reference is good only until the
 * next successful edit, undo, redo or open. The palette and scene-writing functions are static and
 * touch none of this state.
 */
#include "game/editor/LevelEditorModel.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <system_error>

namespace lw {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
// Hundredths of a unit, as a double, so the saved text reads 70.12 and not the float's 70.12000274658203.
double Rounded(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// Gives nothing for an entry that is not an array starting with two numbers, so callers skip a
// malformed point instead of throwing on it. Entries past the second are ignored here.
std::optional<Vec2> PointOf(const json& v) {
    if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    return Vec2{v[0].get<float>(), v[1].get<float>()};
}

// A point written as [x, y] or [x, y, 0] keeps its extra entries (the sharp-corner mark) when moved.
SourceJson MovedPoint(const json& old, Vec2 p) {
    // The trip through text turns a plain json value into a SourceJson. With [12, 3, 0] moved to
    // (70.123, 4) the result is [70.12, 4.0, 0]; anything that is no array starts from [0, 0].
    SourceJson moved = SourceJson::parse(old.is_array() ? old.dump() : "[0, 0]");
    if (moved.size() < 2) moved = SourceJson::array({0, 0});
    moved[0] = Rounded(p.x);
    moved[1] = Rounded(p.y);
    return moved;
}

// Refresh uses this only for the plain point lists; shape points, start, end, goal, placements and
// props take their labels from their own names or keys.
const char* KindLabel(EditorItemKind k) {
    switch (k) {
    case EditorItemKind::Floor: return "floor";
    case EditorItemKind::Ceiling: return "ceiling";
    case EditorItemKind::ShapePoint: return "shape";
    case EditorItemKind::Start: return "start";
    case EditorItemKind::End: return "end";
    case EditorItemKind::Goal: return "goal";
    case EditorItemKind::Wisp: return "wisp";
    case EditorItemKind::Special: return "special";
    case EditorItemKind::Flower: return "flower";
    case EditorItemKind::Placement: return "placement";
    case EditorItemKind::Prop: return "prop";
    }
    return "";
}

// Templates that belong to the level's own machinery (placed by the level root or the assembler), not the palette.
bool PaletteSkips(const std::string& name) {
    // Compared with the whole file stem, case included, so a new template of this sort shows up in
    // the palette until its exact name is added.
    static const char* skip[] = {"Camera", "Guide", "LevelRoot", "LevelUI", "LevelEnd", "LevelProgress",
                                 "LevelDarkOverlay", "Tutorial", "Wisp", "SpecialWisp", "RespawnFlower",
                                 "StoneCollisionParticles", "CreditsRoll", "TriggerBox"};
    return std::find(std::begin(skip), std::end(skip), name) != std::end(skip);
}

// A name in neither table falls through to Prop. The category also picks the list a placement is
// written to in BuildPalette, so a new hazard left out of the first table would be placed under
// "place" and not "hazards".
PaletteEntry::Category TemplateCategory(const std::string& name) {
    static const char* hazards[] = {"Thorns", "ThornsStrip", "Slime", "Smasher", "FallingRocks", "Cog", "Stone"};
    static const char* zones[] = {"ReverseZone", "CameraZoomTrigger", "CameraShakeTrigger", "Water", "Waterfall", "Geyser"};
    if (std::find(std::begin(hazards), std::end(hazards), name) != std::end(hazards)) return PaletteEntry::Category::Hazard;
    if (std::find(std::begin(zones), std::end(zones), name) != std::end(zones)) return PaletteEntry::Category::Zone;
    return PaletteEntry::Category::Prop;
}
} // namespace

// Loads into a local document first, so a failed load leaves the open level, its undo history and
// its items as they were. The history is cleared because its commands belong to the previous
// source.
bool LevelEditorModel::Open(const fs::path& path, std::string& error) {
    LevelDocument doc;
    if (!doc.Load(path, error)) return false;
    _doc = std::move(doc);
    _undo.Clear();
    Refresh();
    return true;
}

bool LevelEditorModel::Save(std::string& error) {
    if (!_doc.Save(error)) return false;
    // Marked only after the write succeeded, so a failed save still counts as dirty.
    _undo.MarkSaved();
    return true;
}

// Relies on the expanded list holding the written entries first and the course's after them. With
// 3 written entries, indices 0 to 2 are by hand and 3 onwards are generated; a list absent from
// the source is generated throughout.
bool LevelEditorModel::IsGenerated(const std::string& list, size_t index) const {
    auto it = _doc.Source().find(list);
    size_t hand = it != _doc.Source().end() && it->is_array() ? it->size() : 0;
    return index >= hand;
}

// Must run after every change to the source: the expansion, the items and the revision are brought
// up to date together here, and nothing else updates them.
void LevelEditorModel::Refresh() {
    ++_revision;
    _expanded = _doc.Expanded();
    _items.clear();
    auto points = [&](const char* list, EditorItemKind kind) {
        auto it = _expanded.find(list);
        if (it == _expanded.end() || !it->is_array()) return;
        for (size_t i = 0; i < it->size(); ++i) {
            auto p = PointOf((*it)[i]);
            // A skipped point still uses up its index, so the pointers of the later ones stay true
            // to the list.
            if (!p) continue;
            std::string ptr = std::string("/") + list + "/" + std::to_string(i);
            // Pointers count from 0 and labels from 1: "/floor/3" is shown as "floor 4". For these
            // lists the pointer and the entry are the same.
            _items.push_back({kind, ptr, ptr, *p, IsGenerated(list, i), std::string(KindLabel(kind)) + " " + std::to_string(i + 1)});
        }
    };
    points("floor", EditorItemKind::Floor);
    points("ceiling", EditorItemKind::Ceiling);
    if (auto it = _expanded.find("shapes"); it != _expanded.end() && it->is_array()) {
        for (size_t s = 0; s < it->size(); ++s) {
            const json& shape = (*it)[s];
            if (!shape.is_object() || !shape.contains("points") || !shape["points"].is_array()) continue;
            for (size_t i = 0; i < shape["points"].size(); ++i) {
                auto p = PointOf(shape["points"][i]);
                if (!p) continue;
                std::string ptr = "/shapes/" + std::to_string(s) + "/points/" + std::to_string(i);
                // The entry is the whole shape while the pointer is the single point. Generated is
                // decided by the shape's index, so all points of one shape share the answer.
                _items.push_back({EditorItemKind::ShapePoint, ptr, "/shapes/" + std::to_string(s), *p,
                                  IsGenerated("shapes", s), shape.value("name", "shape") + " " + std::to_string(i + 1)});
            }
        }
    }
    for (auto [key, kind] : {std::pair{"start", EditorItemKind::Start}, std::pair{"end", EditorItemKind::End},
                             std::pair{"goal", EditorItemKind::Goal}}) {
        auto it = _expanded.find(key);
        if (it == _expanded.end()) continue;
        if (auto p = PointOf(*it)) {
            std::string ptr = std::string("/") + key;
            // These are single values and not lists, so one counts as generated when the source
            // itself lacks the key.
            _items.push_back({kind, ptr, ptr, *p, !_doc.Source().contains(key), key});
        }
    }
    points("wisps", EditorItemKind::Wisp);
    points("specials", EditorItemKind::Special);
    points("respawns", EditorItemKind::Flower);
    for (auto [list, kind] : {std::pair{"hazards", EditorItemKind::Placement}, std::pair{"place", EditorItemKind::Placement},
                              std::pair{"props", EditorItemKind::Prop}}) {
        auto it = _expanded.find(list);
        if (it == _expanded.end() || !it->is_array()) continue;
        for (size_t i = 0; i < it->size(); ++i) {
            const json& e = (*it)[i];
            auto p = e.is_object() && e.contains("at") ? PointOf(e["at"]) : std::nullopt;
            if (!p) continue;
            std::string entry = std::string("/") + list + "/" + std::to_string(i);
            std::string name = e.value("name", "");
            // An entry without a name is labelled by its template, else its sprite, else the list,
            // cut after the last slash: "Prefabs/Level/Thorns" becomes "Thorns".
            if (name.empty()) {
                name = e.value("template", e.value("sprite", std::string(list)));
                if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
            }
            _items.push_back({kind, entry + "/at", entry, *p, IsGenerated(list, i), name});
        }
    }
}

// The radius is exclusive: an item exactly that far away is not picked. The result points into
// _items, so it must not be kept across an edit.
const EditorItem* LevelEditorModel::ItemAt(Vec2 p, float radius) const {
    const EditorItem* best = nullptr;
    float bestDistance = radius;
    for (const EditorItem& item : _items) {
        float d = std::hypot(item.at.x - p.x, item.at.y - p.y);
        // Placements and spots sit over terrain points: they win a tie.
        if (d < bestDistance || (best && d <= bestDistance && item.kind > best->kind)) {
            // On equal distance the kind declared later in EditorItemKind wins, and between equal
            // kinds the first listed stays. Reordering that enum therefore changes what a click
            // picks.
            best = &item;
            bestDistance = d;
        }
    }
    return best;
}

// The course computes in floats: written out, its numbers are kept to four decimals, so the file reads -2.4 and
// not -2.4000000953674316.
static void RoundNumbers(SourceJson& v) {
    // Only floats are touched; integers keep their type and so their text. 12.34567 becomes
    // 12.3457.
    if (v.is_number_float()) v = std::round(v.get<double>() * 1e4) / 1e4;
    else if (v.is_structured())
        for (auto& child : v) RoundNumbers(child);
}

// Starts from the written source and replaces only the top-level keys whose expanded value
// differs. Afterwards the lists have the same indices as the expanded ones, which is what lets Run
// apply an item's pointer to the result.
SourceJson LevelEditorModel::Unpacked() const {
    SourceJson out = _doc.Source();
    out.erase("course");
    for (auto& [key, value] : _expanded.items()) {
        if (key == "course") continue;
        // Compared as plain values: what the course did not change keeps its written key order.
        if (!out.contains(key) || LevelDocument::Plain(out[key]) != value) {
            // Goes through text because the expanded value is plain json and the result is a
            // SourceJson. The rounding covers the whole replaced value, hand-written entries in it
            // included.
            SourceJson v = SourceJson::parse(value.dump());
            RoundNumbers(v);
            out[key] = std::move(v);
        }
    }
    return out;
}

// The one way from a command to the source. touchesGenerated says that the command's pointers lead
// to something the course writes; without a course the flag has no effect. On false no refresh
// happens, so the items and the revision stay as they were.
bool LevelEditorModel::Run(EditorCommand command, bool touchesGenerated) {
    if (touchesGenerated && HasCourse()) {
        // The grabbed thing exists in the source only once the course is unpacked: unpack and edit as one
        // command, so one undo gives the course back.
        SourceJson edited = Unpacked();
        // Tried on the unpacked copy, so a command that fails here leaves the source and the undo
        // stack alone.
        if (!command.Apply(edited)) return false;
        EditorCommand merged(command.Label() + " (unpacks the course)");
        // The stack gets the finished result as a single Set, not the unpacking and the edit as
        // two commands.
        merged.Set("", std::move(edited));
        if (!_undo.Do(std::move(merged), _doc.Source())) return false;
    } else if (!_undo.Do(std::move(command), _doc.Source())) {
        return false;
    }
    Refresh();
    return true;
}

bool LevelEditorModel::Move(const EditorItem& item, Vec2 p) {
    // Read from the expanded source, since a generated point has no value in the written one. The
    // old value is needed for the extra entries that MovedPoint keeps.
    json old = _expanded.contains(json::json_pointer(item.pointer)) ? _expanded[json::json_pointer(item.pointer)] : json();
    EditorCommand c("Move " + item.label);
    c.Set(item.pointer, MovedPoint(old, p));
    // Run's refresh empties the item list, and item may be a reference into it, so everything
    // needed from it is taken before the call is made.
    return Run(std::move(c), item.generated);
}

std::string LevelEditorModel::Place(const PaletteEntry& entry, Vec2 p) {
    const SourceJson& src = _doc.Source();
    EditorCommand c("Place " + entry.label);
    const std::string& list = entry.list;
    bool exists = src.contains(list) && src[list].is_array();
    // A missing list is created in the same command as the entry, so one undo takes both away.
    if (!exists) c.Set("/" + list, SourceJson::array());
    SourceJson at = SourceJson::array({Rounded(p.x), Rounded(p.y)});
    size_t index = exists ? src[list].size() : 0;
    if (entry.category == PaletteEntry::Category::Spot || entry.category == PaletteEntry::Category::Flower) {
        // Spots are numbered in flight order: the new one goes where its x puts it among the written ones.
        index = 0;
        // Counts the written spots at or left of p.x: with spots at x 10, 20 and 30, a new one at
        // 20 gets index 2, after its equal. The count is the right place only while the list is in
        // order of x.
        if (exists)
            for (const SourceJson& s : src[list])
                if (s.is_array() && !s.empty() && s[0].is_number() && s[0].get<float>() <= p.x) ++index;
        c.Insert("/" + list + "/" + std::to_string(index), at);
    } else {
        SourceJson e = SourceJson::object();
        e["template"] = entry.templatePath;
        e["at"] = at;
        c.Insert("/" + list + "/" + std::to_string(index), e);
    }
    // Passes false because a placement goes into the written list, even beside a course, which
    // stays packed. As generated entries come after the written ones, the index returned is also
    // right in the expanded source.
    if (!Run(std::move(c), false)) return "";
    return "/" + list + "/" + std::to_string(index);
}

bool LevelEditorModel::Delete(const EditorItem& item) {
    EditorCommand c("Delete " + item.label);
    const bool point = item.kind == EditorItemKind::Floor || item.kind == EditorItemKind::Ceiling ||
                       item.kind == EditorItemKind::ShapePoint;
    // Start, end and goal can be moved but not removed.
    if (item.kind == EditorItemKind::Start || item.kind == EditorItemKind::End || item.kind == EditorItemKind::Goal)
        return false;
    // A shape point's entry is its whole shape, so terrain removes by pointer; a placement's
    // pointer is only its "at", so the rest removes by entry.
    c.Remove(point ? item.pointer : item.entry);
    return Run(std::move(c), item.generated);
}

bool LevelEditorModel::SetValue(const std::string& pointer, const SourceJson& value) {
    // A value under a generated entry: that entry exists only once the course is unpacked.
    bool generated = false;
    // The added slash keeps "/hazards/1" from matching "/hazards/12/at", while "/hazards/1/at"
    // still counts as inside it.
    for (const EditorItem& item : _items)
        if (item.generated && (pointer == item.entry || pointer.rfind(item.entry + "/", 0) == 0)) generated = true;
    EditorCommand c("Edit " + pointer);
    c.Set(pointer, value);
    return Run(std::move(c), generated);
}

bool LevelEditorModel::UnpackCourse() {
    if (!HasCourse()) return false;
    EditorCommand c("Unpack the course");
    c.Set("", Unpacked());
    // The command already holds the unpacked source; passing true would make Run unpack and wrap
    // it a second time.
    return Run(std::move(c), false);
}

bool LevelEditorModel::Undo() {
    // Commands change the document's source in place, so a step that succeeds needs the same
    // refresh as an edit.
    if (!_undo.Undo(_doc.Source())) return false;
    Refresh();
    return true;
}

bool LevelEditorModel::Redo() {
    if (!_undo.Redo(_doc.Source())) return false;
    Refresh();
    return true;
}

std::vector<PaletteEntry> LevelEditorModel::BuildPalette(const fs::path& templatesDir) {
    std::vector<PaletteEntry> out;
    out.push_back({PaletteEntry::Category::Spot, "wisp", "", "wisps"});
    out.push_back({PaletteEntry::Category::Spot, "special wisp", "", "specials"});
    out.push_back({PaletteEntry::Category::Flower, "respawn flower", "", "respawns"});
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads do not throw: a missing folder just leaves the built-in spots and
    // the flower, and an error midway ends the listing with what was found.
    for (auto it = fs::directory_iterator(templatesDir / "Level", ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    // Directory order is unspecified, so the names are sorted here; the stable sort below then
    // keeps that order within each group.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
        if (PaletteSkips(n)) continue;
        PaletteEntry::Category cat = TemplateCategory(n);
        out.push_back({cat, n, "Prefabs/Level/" + n, cat == PaletteEntry::Category::Hazard ? "hazards" : "place"});
    }
    // Grouped as the palette shows them: spots, flowers, hazards, zones, props; by name in each group.
    std::stable_sort(out.begin(), out.end(), [](const PaletteEntry& a, const PaletteEntry& b) {
        auto rank = [](PaletteEntry::Category c) {
            switch (c) {
            case PaletteEntry::Category::Spot: return 0;
            case PaletteEntry::Category::Flower: return 1;
            case PaletteEntry::Category::Hazard: return 2;
            case PaletteEntry::Category::Zone: return 3;
            case PaletteEntry::Category::Prop: return 4;
            }
            return 5;
        };
        return rank(a.category) < rank(b.category);
    });
    return out;
}

// Works on a copy, so the open document and its undo history do not see the changed start.
SourceJson LevelEditorModel::PlaySource(Vec2 p) const {
    SourceJson s = _doc.Source();
    s["start"] = SourceJson::array({Rounded(p.x), Rounded(p.y)});
    return s;
}

bool LevelEditorModel::WriteScene(const SourceJson& source, const std::string& id, const fs::path& dir,
                                  std::vector<std::string>& errors) {
    LevelAssembly level = AssembleLevel(LevelDocument::Plain(source), id);
    // Replaces whatever the caller's list held. With assembly errors nothing is written, and an
    // older scene file stays in place.
    errors = level.errors;
    if (!errors.empty()) return false;
    std::error_code ec;
    fs::create_directories(dir / "scenes" / "levels", ec);
    // The scene's own "name" decides the file name; id is only the fallback. The result of
    // creating the folders is not looked at, as a missing folder shows when the file cannot be
    // opened.
    fs::path file = dir / "scenes" / "levels" / (level.scene.value("name", id) + ".json");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << level.scene.dump(1) << '\n';
    if (!out) {
        errors.push_back("cannot write " + file.string());
        return false;
    }
    return true;
}

std::vector<LintMessage> LevelEditorModel::Lint(const LevelLintInput& input) const {
    LevelAssembly level = _doc.Assemble();
    std::vector<LintMessage> out;
    for (const std::string& e : level.errors) out.push_back({true, e});
    // The layout is linted only when assembly gave no errors, so the result holds either assembly
    // errors or lint messages, not both.
    if (level.errors.empty())
        for (LintMessage& m : LintLevel(_doc.LevelId(), level.layout, input)) out.push_back(std::move(m));
    return out;
}

} // namespace lw
