// The level editor's model, headless: a source opened and saved unchanged keeps its bytes; a session of edits
// (move a point, place a template, undo, redo, save) writes the expected source, which assembles to a level
// the autopilot finishes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/editor/EditorAutopilot.h"
#include "game/editor/LevelEditorModel.h"

namespace {

namespace fs = std::filesystem;
using lw::EditorItem;
using lw::EditorItemKind;
using lw::LevelEditorModel;

// Drives the editor model and its undo stack without a window and compares whole document texts,
// so a change in layout or number format counts as a difference. The edit session works on a
// temporary copy of a level and keeps the text after each step as a snapshot that undo and redo
// must hit exactly. The saved result is held against a golden file, then built into a scene and
// flown by the game executable. The last test checks that a command applies in full or not at all.
const fs::path LEVELS = fs::path(LW_SOURCE_ASSETS) / ".." / "levels";

// Reads in binary so line endings arrive untouched. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process id keeps test processes that run side by side apart. A folder left by an earlier run
// with the same id is removed first, so the caller always starts empty.
fs::path TempDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("lw-editor-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Takes the first match in list order, which need not be the leftmost. The result points into the
// model's own list, so it should not be used after an edit.
const EditorItem* FirstItem(const LevelEditorModel& m, EditorItemKind kind, float fromX) {
    for (const EditorItem& i : m.Items())
        if (i.kind == kind && i.at.x >= fromX) return &i;
    return nullptr;
}

// Nothing is saved here: the text the model would write is compared with the bytes on disk, so the
// level sources stay untouched.
TEST(LevelEditorModel, EverySourceSavesUnchangedAsItWasWritten) {
    for (const auto& f : fs::directory_iterator(LEVELS)) {
        if (f.path().extension() != ".json") continue;
        LevelEditorModel m;
        std::string error;
        ASSERT_TRUE(m.Open(f.path(), error)) << error;
        EXPECT_EQ(m.Document().Text(), ReadAll(f.path())) << f.path().filename();
        EXPECT_FALSE(m.Dirty());
    }
}

TEST(LevelEditorModel, EditSessionSavesTheExpectedSourceThatTheAutopilotFinishes) {
    fs::path dir = TempDir("session");
    fs::path file = dir / "w01_03.json";
    fs::copy_file(LEVELS / "w01_03.json", file);
    const std::string original = ReadAll(file);

    LevelEditorModel m;
    std::string error;
    ASSERT_TRUE(m.Open(file, error)) << error;
    ASSERT_TRUE(m.HasCourse());

    // A floor point of the first run, written by the course: moving it unpacks the course in the same step.
    const EditorItem* point = FirstItem(m, EditorItemKind::Floor, 20);
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(point->generated);
    // Copied before the move, since the item belongs to a list that an edit may rebuild. The path
    // is needed again to find the point in the saved JSON.
    const std::string pointer = point->pointer;
    const lw::Vec2 moved{point->at.x + 0.5f, point->at.y - 0.4f};
    ASSERT_TRUE(m.Move(*point, moved));
    EXPECT_FALSE(m.HasCourse());
    EXPECT_TRUE(m.Dirty());
    const std::string afterMove = m.Document().Text();

    // A light beam from the palette, over the chamber.
    auto palette = LevelEditorModel::BuildPalette(fs::path(LW_SOURCE_ASSETS) / "templates");
    auto beam = std::find_if(palette.begin(), palette.end(), [](auto& e) { return e.label == "LightBeam"; });
    ASSERT_NE(beam, palette.end());
    EXPECT_EQ(beam->list, "place");
    // The x of 70.123 has three decimals on purpose: the saved entry must read 70.12, as positions
    // are rounded to hundredths.
    std::string placed = m.Place(*beam, {70.123f, 3.0f});
    ASSERT_FALSE(placed.empty());
    const std::string afterPlace = m.Document().Text();
    auto countBeams = [&] {
        return std::count_if(m.Items().begin(), m.Items().end(), [](const EditorItem& i) { return i.label == "LightBeam"; });
    };
    EXPECT_EQ(countBeams(), 1);

    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.Document().Text(), afterMove);
    EXPECT_EQ(countBeams(), 0);
    ASSERT_TRUE(m.Redo());
    EXPECT_EQ(m.Document().Text(), afterPlace);
    // Redo has used up the one step that was undone, so nothing is left to redo.
    EXPECT_FALSE(m.History().CanRedo());

    ASSERT_TRUE(m.Save(error)) << error;
    EXPECT_FALSE(m.Dirty());
    const std::string saved = ReadAll(file);
    const fs::path expected = fs::path(LW_TEST_DATA) / "editor" / "w01_03_edited.json";
    // With the variable set, the golden file is rewritten from this run and the comparison below
    // then passes. The stream is a temporary, closed at the end of the statement, so ReadAll sees
    // the full text.
    if (std::getenv("LW_UPDATE_GOLDEN")) std::ofstream(expected, std::ios::binary) << saved;
    EXPECT_EQ(saved, ReadAll(expected));
    auto j = nlohmann::json::parse(saved);
    EXPECT_FLOAT_EQ(j.at(nlohmann::json::json_pointer(pointer))[0].get<float>(), std::round(moved.x * 100) / 100);
    EXPECT_FLOAT_EQ(j.at(nlohmann::json::json_pointer(pointer))[1].get<float>(), std::round(moved.y * 100) / 100);
    EXPECT_EQ(j["place"].back(), nlohmann::json::parse(R"({"template": "Prefabs/Level/LightBeam", "at": [70.12, 3.0]})"));

    // Two undos give back the file as it was, course and all.
    ASSERT_TRUE(m.Undo());
    ASSERT_TRUE(m.Undo());
    EXPECT_EQ(m.Document().Text(), original);
    // Dirty is measured against the last save, not against the text first opened. The original
    // text therefore counts as changed now, and redoing both steps makes the document clean again.
    EXPECT_TRUE(m.Dirty());
    ASSERT_TRUE(m.Redo());
    ASSERT_TRUE(m.Redo());
    EXPECT_FALSE(m.Dirty());

    // The saved source assembles and the autopilot finishes it, flown from the editor's build folder.
    std::vector<std::string> errors;
    ASSERT_TRUE(LevelEditorModel::WriteScene(m.Document().Source(), "w01_03", dir / "root", errors))
        << (errors.empty() ? "" : errors.front());
    lw::EditorAutopilot pilot;
    ASSERT_TRUE(pilot.Start(LW_GAME_EXE, "w01_03", "default", dir / "root"));
    pilot.Wait();
    EXPECT_EQ(pilot.ExitCode(), 0) << pilot.Summary();
    EXPECT_NE(pilot.Summary().find(": finished"), std::string::npos) << pilot.Summary();
    fs::remove_all(dir);
}

TEST(LevelEditorModel, CommandsThatCannotApplyChangeNothing) {
    lw::SourceJson src = lw::SourceJson::parse(R"({"id": "x", "wisps": [[1, 2]]})");
    const std::string before = src.dump();
    lw::UndoStack undo;
    struct Case {
        const char* name;
        lw::EditorCommand command;
    } cases[] = {
        {"insert past the end", lw::EditorCommand("a").Insert("/wisps/5", 1)},
        {"remove a missing element", lw::EditorCommand("b").Remove("/wisps/1")},
        {"set inside a missing list", lw::EditorCommand("c").Set("/floor/0", 1)},
        {"second op fails after a good first", lw::EditorCommand("d").Set("/id", "y").Remove("/nope/0")},
    };
    // The cases share one source and one undo stack, so a change that leaked from one would show
    // in the later ones too. In the last case setting /id to y works before the removal fails, and
    // the id must be back at x afterwards.
    for (auto& c : cases) {
        EXPECT_FALSE(undo.Do(c.command, src)) << c.name;
        EXPECT_EQ(src.dump(), before) << c.name;
    }
    // A refused command leaves no undo step behind, otherwise an undo would try to reverse
    // something that never happened.
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(lw::EditorAutopilot::PlainId("w01_03; rm -rf x"));
    EXPECT_TRUE(lw::EditorAutopilot::PlainId("w02_03"));
}

} // namespace
