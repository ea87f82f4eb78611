#pragma once
// LevelEditorModel: what the level editor edits, without any drawing, so it runs headless in tests. It holds the
// open document and its undo stack, lists the things a designer can grab (terrain points, spots, placements),
// and turns a designer's actions into commands: move, place from the palette, delete, set a field, unpack the
// course. A level written as a course of set pieces shows the points its pieces write; grabbing one of them
// first unpacks the course into plain entries (in the same command, so one undo gives the course back).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/editor/LevelDocument.h"
#include "game/world/LevelLint.h"

namespace lw {

enum class EditorItemKind { Floor, Ceiling, ShapePoint, Start, End, Goal, Wisp, Special, Flower, Placement, Prop };

struct EditorItem {
    EditorItemKind kind = EditorItemKind::Floor;
    /// Where its position is, in the expanded source ("/floor/3", "/hazards/2/at", "/start").
    std::string pointer;
    /// The whole entry it belongs to ("/hazards/2"; the point itself for points and spots).
    std::string entry;
    Vec2 at;
    /// Written by the course's pieces, not by hand.
    bool generated = false;
    std::string label;
};

/// One thing the palette places.
struct PaletteEntry {
    enum class Category { Hazard, Zone, Flower, Prop, Spot };
    Category category = Category::Prop;
    std::string label;
    /// The template's resource path ("Prefabs/Level/Thorns"); empty for spots and flowers.
    std::string templatePath;
    /// The source list it goes into: "hazards", "place", "wisps", "specials" or "respawns".
    std::string list;
};

class LevelEditorModel final {
public:
    /// Opens a source file; false with a reason in error.
    bool Open(const std::filesystem::path& path, std::string& error);
    bool Save(std::string& error);
    bool Dirty() const { return !_undo.AtSaved(); }

    LevelDocument& Document() { return _doc; }
    const LevelDocument& Document() const { return _doc; }
    UndoStack& History() { return _undo; }

    /// The source with the course expanded, as the items and the inspector see it (refreshed after each edit).
    const nlohmann::json& Expanded() const { return _expanded; }
    const std::vector<EditorItem>& Items() const { return _items; }
    /// The item nearest to p within radius, or null.
    const EditorItem* ItemAt(Vec2 p, float radius) const;
    bool HasCourse() const { return _doc.Source().contains("course"); }
    /// Counts the changes to the source (edits, undos, redos), so a view knows when to rebuild what it shows.
    uint64_t Revision() const { return _revision; }

    /// Moves an item's point to p (rounded to 0.01 units).
    bool Move(const EditorItem& item, Vec2 p);
    /// Places a palette entry at p; returns the pointer of the new entry, or "".
    std::string Place(const PaletteEntry& entry, Vec2 p);
    bool Delete(const EditorItem& item);
    /// Sets a value at a pointer of the expanded source (an inspector edit).
    bool SetValue(const std::string& pointer, const SourceJson& value);
    /// Writes the course's pieces out as plain entries.
    bool UnpackCourse();
    bool Undo();
    bool Redo();

    /// Every template the palette offers, from the templates folder ("Level/*.json" in it), plus the spots.
    static std::vector<PaletteEntry> BuildPalette(const std::filesystem::path& templatesDir);

    /// The source for a play from p: the guide starts there.
    SourceJson PlaySource(Vec2 p) const;
    /// Assembles source and writes its scene as DIR/scenes/levels/<id>.json; false with the errors.
    static bool WriteScene(const SourceJson& source, const std::string& id, const std::filesystem::path& dir,
                           std::vector<std::string>& errors);
    /// The level lint on the current source (assembly errors first).
    std::vector<LintMessage> Lint(const LevelLintInput& input) const;

private:
    bool Run(EditorCommand command, bool touchesGenerated);
    // The source with the course unpacked (no "course", its plain entries written out).
    SourceJson Unpacked() const;
    void Refresh();
    bool IsGenerated(const std::string& list, size_t index) const;

    LevelDocument _doc;
    UndoStack _undo;
    nlohmann::json _expanded;
    std::vector<EditorItem> _items;
    uint64_t _revision = 0;
};

} // namespace lw
