/*
 * Edits a level on a map drawn behind the overlay's windows. Open loads the source into the model,
 * puts the build folder ahead of the other resource roots and registers Draw as a panel callback.
 * Draw takes the keys, assembles the level again if the model's revision has moved, handles the
 * mouse, then draws the map and its windows. Edits go to the model by JSON pointer into the
 * expanded level, and selection and drag are held as such pointers too. Play, Save and the
 * autopilot all go through scenes written to the build folder.
 */
#include "game/editor/LevelEditor.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/dev/DevOverlay.h"
#include "engine/platform/Resources.h"
#include "game/core/CheckFramework.h"

namespace lw {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

ImU32 KindColor(EditorItemKind k) {
    switch (k) {
    case EditorItemKind::Floor:
    case EditorItemKind::Ceiling:
    case EditorItemKind::ShapePoint: return IM_COL32(150, 170, 180, 255);
    case EditorItemKind::Start: return IM_COL32(255, 255, 255, 255);
    case EditorItemKind::End:
    case EditorItemKind::Goal: return IM_COL32(90, 230, 120, 255);
    case EditorItemKind::Wisp: return IM_COL32(90, 230, 255, 255);
    case EditorItemKind::Special: return IM_COL32(255, 210, 80, 255);
    case EditorItemKind::Flower: return IM_COL32(255, 120, 200, 255);
    case EditorItemKind::Placement: return IM_COL32(255, 90, 80, 255);
    case EditorItemKind::Prop: return IM_COL32(200, 160, 255, 255);
    }
    return IM_COL32_WHITE;
}

const char* CategoryName(PaletteEntry::Category c) {
    switch (c) {
    case PaletteEntry::Category::Spot: return "Spots";
    case PaletteEntry::Category::Flower: return "Flowers";
    case PaletteEntry::Category::Hazard: return "Hazards";
    case PaletteEntry::Category::Zone: return "Zones";
    case PaletteEntry::Category::Prop: return "Props and creatures";
    }
    return "";
}

// _difficulty indexes this list, and the chosen word is handed to the autopilot as it stands. The
// count given to the combo in DrawToolbar has to match its length.
constexpr const char* DIFFICULTIES[] = {"default", "easy", "hard", "explorer"};

// Edits one value of the expanded source; a change becomes one command when the widget is let go.
void EditValue(LevelEditorModel& model, const std::string& label, const std::string& pointer, const json& value) {
    // The pointer serves as the ImGui id, so the many fields that share a label such as "x" stay
    // separate widgets.
    ImGui::PushID(pointer.c_str());
    if (value.is_boolean()) {
        bool b = value.get<bool>();
        if (ImGui::Checkbox(label.c_str(), &b)) model.SetValue(pointer, b);
    } else if (value.is_number()) {
        // The model keeps the old number until the widget is let go, so the typed one waits here.
        // One buffer serves all number fields, and the pointer in editing tells which field it
        // belongs to.
        static std::string editing;
        static double held = 0;
        double v = editing == pointer ? held : value.get<double>();
        ImGui::SetNextItemWidth(label.size() == 1 ? 80.0f : 120.0f);
        if (ImGui::InputDouble(label.c_str(), &v, 0, 0, "%.2f")) {
            editing = pointer;
            held = v;
        }
        if (ImGui::IsItemDeactivatedAfterEdit() && editing == pointer) {
            editing.clear();
            // A whole number stays an integer: 5 changed to 7 is stored as 7, not 7.0. Other
            // results are rounded to four decimals, so 1.23456 becomes 1.2346 and the source gets
            // no long binary fractions.
            if (value.is_number_integer() && v == std::floor(v)) model.SetValue(pointer, static_cast<int64_t>(v));
            else model.SetValue(pointer, std::round(v * 1e4) / 1e4);
        }
    } else if (value.is_string()) {
        // Text is held back in the same way as numbers, so a typed word becomes one undo step
        // instead of one for each letter.
        static std::string editing, held;
        std::string s = editing == pointer ? held : value.get<std::string>();
        ImGui::SetNextItemWidth(200);
        if (ImGui::InputText(label.c_str(), &s)) {
            editing = pointer;
            held = s;
        }
        if (ImGui::IsItemDeactivatedAfterEdit() && editing == pointer) {
            editing.clear();
            model.SetValue(pointer, held);
        }
    } else if (value.is_structured()) {
        // Points stay on one line: [x, y] as two fields.
        bool point = value.is_array() && value.size() >= 2 && value.size() <= 3 && value[0].is_number() && value[1].is_number();
        if (point) {
            ImGui::TextUnformatted(label.c_str());
            ImGui::SameLine(90);
            // An array element is addressed by its index: for a point at /floor/3 the two fields
            // write /floor/3/0 and /floor/3/1.
            EditValue(model, "x", pointer + "/0", value[0]);
            ImGui::SameLine();
            EditValue(model, "y", pointer + "/1", value[1]);
        } else if (ImGui::TreeNode(label.c_str())) {
            if (value.is_object())
                for (auto& [k, v] : value.items()) EditValue(model, k, pointer + "/" + k, v);
            else
                for (size_t i = 0; i < value.size(); ++i) {
                    // Labels count from 1 but pointers from 0: the entry shown as "1" is written
                    // through "/0".
                    std::string name = std::to_string(i + 1);
                    if (value[i].is_object() && value[i].contains("piece")) name += " " + value[i]["piece"].get<std::string>();
                    EditValue(model, name, pointer + "/" + std::to_string(i), value[i]);
                }
            ImGui::TreePop();
        }
    } else {
        ImGui::TextDisabled("%s: null", label.c_str());
    }
    ImGui::PopID();
}
} // namespace

fs::path LevelEditor::BuildFolder() {
    fs::path base;
    // Only an absolute XDG_CACHE_HOME is taken. With a relative value such as "cache" the search
    // goes on to HOME, and without a HOME to the system's temporary folder.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".cache";
    else base = fs::temp_directory_path();
    return base / "lanternwing" / "editor";
}

fs::path LevelEditor::FindSource(const std::string& levelOrPath) {
    // A name that ends in .json is returned as a path without a look at the disk; a missing file
    // shows up when Open tries to read it. The length test keeps a bare ".json" from counting as a
    // path.
    if (levelOrPath.size() > 5 && levelOrPath.ends_with(".json")) return levelOrPath;
    // The id is checked before it is joined to a folder name. An empty path tells the caller that
    // nothing was found.
    if (!EditorAutopilot::PlainId(levelOrPath)) return {};
    std::vector<fs::path> folders = {fs::current_path() / "levels"};
    // The levels folder stands beside the game's source assets.
    for (const std::string& root : Resources::Roots()) folders.push_back(fs::path(root).parent_path() / "levels");
    for (const fs::path& f : folders) {
        std::error_code ec;
        // The first folder that has the file wins, so a levels folder in the working directory
        // goes ahead of those beside the resource roots. With the error code, a folder that cannot
        // be read counts as having no such file instead of throwing.
        if (fs::is_regular_file(f / (levelOrPath + ".json"), ec)) return f / (levelOrPath + ".json");
    }
    return {};
}

bool LevelEditor::Open(const fs::path& source, std::string& error) {
    // This comes first so that a source that cannot be opened leaves the resource roots and the
    // overlay's panels untouched.
    if (!_model.Open(source, error)) return false;
    for (const std::string& root : Resources::Roots()) {
        std::error_code ec;
        // The palette is built from the first root that has level templates; later roots add
        // nothing to it.
        if (fs::is_directory(fs::path(root) / "templates" / "Level", ec)) {
            _palette = LevelEditorModel::BuildPalette(fs::path(root) / "templates");
            break;
        }
    }
    // The editor's builds are found before the baked levels.
    std::vector<std::string> roots = Resources::Roots();
    // The test keeps the build folder from being put in twice when it already leads the list.
    if (roots.empty() || roots.front() != BuildFolder().string()) roots.insert(roots.begin(), BuildFolder().string());
    Resources::SetRoots(roots);
    CheckFramework::soloRun = true;
    for (const EditorItem& i : _model.Items())
        if (i.kind == EditorItemKind::Start) {
            // The view is centred 12 units to the right of the start. At the default zoom of 24
            // that is 288 pixels, which puts the start left of the middle with the level ahead of
            // it in sight. The play cursor begins on the start itself.
            _view.cx = i.at.x + 12;
            _view.cy = i.at.y;
            _cursorX = i.at.x;
            _cursorY = i.at.y;
        }
    // A level that does not assemble still opens: Rebuild only puts the reason in the status line,
    // so the level can be mended here.
    Rebuild();
    RunLint();
    // The game's inspector waits behind F1: while editing, the editor's own inspector has the right side.
    DevOverlay::SetInspectorVisible(false);
    _panel = DevOverlay::AddPanel("Level editor", DevOverlay::PanelKind::Always, [this] { Draw(); });
    Log::Info("[LevelEditor] Editing {0}", source.string());
    return true;
}

LevelEditor::~LevelEditor() {
    // The panel's callback holds this object's address, so it has to be taken out before the
    // object is gone. Zero means that Open never got as far as adding it.
    if (_panel) DevOverlay::RemovePanel(_panel);
}

void LevelEditor::Rebuild() {
    std::vector<std::string> errors;
    // The scene is built from the source in memory, so edits that are not saved yet are in it.
    if (LevelEditorModel::WriteScene(_model.Document().Source(), _model.Document().LevelId(), BuildFolder(), errors))
        return;
    _status = errors.empty() ? "the level did not assemble" : errors.front();
}

void LevelEditor::RunLint() {
    LevelLintInput input;
    // The model is handed these two lookups instead of reaching for the registry and the resources
    // itself.
    input.componentExists = [](const std::string& t) { return ComponentRegistry::Has(t); };
    input.findTemplate = [](const std::string& path) { return Resources::LoadTemplate(path); };
    _lint.clear();
    // DrawToolbar picks the colour of a message by this prefix. The list is a snapshot: it stays
    // as it is through later edits until the next run.
    for (const LintMessage& m : _model.Lint(input)) _lint.push_back((m.error ? "error: " : "warning: ") + m.text);
    // Tells a run that found nothing from no run at all, as both leave the list empty.
    _lintRan = true;
}

void LevelEditor::Save() {
    std::string error;
    if (!_model.Save(error)) {
        _status = "not saved: " + error;
        return;
    }
    Rebuild();
    _status = "saved " + _model.Document().Path().filename().string() + " and rebuilt its scene";
    Log::Info("[LevelEditor] Saved {0}", _model.Document().Path().string());
}

void LevelEditor::Play(bool play) {
    Engine& engine = Engine::Get();
    if (play) {
        std::vector<std::string> errors;
        const std::string id = _model.Document().LevelId();
        // The play scene is written under the level's own id, and the load below finds it because
        // the build folder is the first resource root. If writing fails, the editor stays in
        // editing mode and shows why.
        if (!LevelEditorModel::WriteScene(_model.PlaySource({_cursorX, _cursorY}), id, BuildFolder(), errors)) {
            _status = "cannot play: " + (errors.empty() ? std::string("the level did not assemble") : errors.front());
            return;
        }
        // Play begins at normal speed, whatever time scale was set before.
        Time::SetTimeScale(1);
        engine.Scenes().LoadSceneAsync(id, LoadSceneMode::Single);
        _playing = true;
        Log::Info("[LevelEditor] Playing {0} from {1}, {2}", id, _cursorX, _cursorY);
        return;
    }
    for (Scene* s : engine.Scenes().LoadedScenes()) engine.Scenes().UnloadSceneAsync(*s);
    _playing = false;
    // The build folder holds the level as saved again, not the play from the cursor.
    Rebuild();
}

void LevelEditor::Draw() {
    const ImGuiIO& io = ImGui::GetIO();
    // Tested ahead of the playing branch so that the same key starts and ends a play. Since Play
    // sets _playing at once, the press that starts a play already shows the banner below.
    if (ImGui::IsKeyPressed(SDL_SCANCODE_F5, false)) Play(!_playing);
    if (_playing) {
        ImGui::SetNextWindowPos({10, 10}, ImGuiCond_Always);
        // The banner takes no input, so it does not catch clicks meant for the game.
        ImGui::Begin("Playing", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs);
        ImGui::Text("Playing %s from (%.1f, %.1f): F5 goes back to editing", _model.Document().LevelId().c_str(), _cursorX,
                    _cursorY);
        ImGui::End();
        return;
    }
    // While a text field has the keyboard, Ctrl+Z and the other shortcuts are left to that field.
    if (!io.WantTextInput && io.KeyCtrl) {
        if (ImGui::IsKeyPressed(SDL_SCANCODE_Z, false) && !io.KeyShift) _model.Undo();
        if (ImGui::IsKeyPressed(SDL_SCANCODE_Y, false) || (ImGui::IsKeyPressed(SDL_SCANCODE_Z, false) && io.KeyShift))
            _model.Redo();
        if (ImGui::IsKeyPressed(SDL_SCANCODE_S, false)) Save();
    }
    // _builtRevision starts at the largest value, so the first call assembles the level and
    // DrawCanvas has a layout to read. This has to stay ahead of DrawCanvas, which uses _assembly
    // without a test. An edit made further down in this call reaches the terrain in the next one.
    if (_model.Revision() != _builtRevision) {
        _assembly = std::make_unique<LevelAssembly>(_model.Document().Assemble());
        _builtRevision = _model.Revision();
    }
    HandleCanvasInput();
    DrawCanvas();
    DrawToolbar();
    DrawPalette();
    DrawInspector();
}

void LevelEditor::HandleCanvasInput() {
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 size = io.DisplaySize;
    // Screen y grows downwards and world y upwards, hence the minus. With a window 1280 wide and a
    // zoom of 24, the pixel at x 880 lies (880 - 640) / 24 = 10 units right of the view's centre.
    auto toWorld = [&](ImVec2 s) {
        return Vec2{_view.cx + (s.x - size.x * 0.5f) / _view.zoom, _view.cy - (s.y - size.y * 0.5f) / _view.zoom};
    };
    const Vec2 mouse = toWorld(io.MousePos);
    // The mouse belongs to a window it is over, except during a drag, which must be able to go on
    // and end there.
    if (io.WantCaptureMouse && !_dragging) return;
    if (ImGui::IsMouseDragging(ImGuiMouseButton_Right) || ImGui::IsMouseDragging(ImGuiMouseButton_Middle)) {
        // The view moves against the mouse, so the level seems to be pulled along with it. The
        // sign differs for y because the axis is flipped.
        _view.cx -= io.MouseDelta.x / _view.zoom;
        _view.cy += io.MouseDelta.y / _view.zoom;
    }
    if (io.MouseWheel != 0) {
        // Zoom about the cursor: the point under it stays put.
        float z = std::clamp(_view.zoom * std::pow(1.15f, io.MouseWheel), 2.0f, 200.0f);
        // This is toWorld solved for the centre at the new zoom. With the mouse over world x 20,
        // 240 pixels right of the middle, one notch from zoom 24 to 27.6 moves the centre from 10
        // to about 11.3.
        _view.cx = mouse.x - (io.MousePos.x - size.x * 0.5f) / z;
        _view.cy = mouse.y + (io.MousePos.y - size.y * 0.5f) / z;
        _view.zoom = z;
    }
    // -1 means that no palette entry is in hand; a right click puts it down.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Right) && _armed >= 0) _armed = -1;
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        // A left click on the map also sets the point a play starts from, even when it places or
        // selects something.
        _cursorX = mouse.x;
        _cursorY = mouse.y;
        // An entry in hand goes ahead of selecting, so something can be placed on top of an
        // existing item.
        if (_armed >= 0 && _armed < static_cast<int>(_palette.size())) {
            std::string placed = _model.Place(_palette[static_cast<size_t>(_armed)], mouse);
            if (!placed.empty()) _selected = placed;
            if (!io.KeyShift) _armed = -1;
        } else if (const EditorItem* item = _model.ItemAt(mouse, 10 / _view.zoom)) {
            _selected = item->entry;
            _dragPointer = item->pointer;
            // The drag starts from the item's own position, not from the mouse, so an item gripped
            // at its rim does not jump to the pointer.
            _dragX = item->at.x;
            _dragY = item->at.y;
        } else {
            _selected.clear();
            _dragPointer.clear();
        }
    }
    // The mouse must travel 3 pixels before a drag begins, so that a slightly shaky click only
    // selects.
    if (!_dragPointer.empty() && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 3)) {
        _dragging = true;
        _dragX += io.MouseDelta.x / _view.zoom;
        _dragY -= io.MouseDelta.y / _view.zoom;
    }
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
        if (_dragging) {
            // The model is told once, on release, so a whole drag is one move. The item is looked
            // up again by its pointer, and the copy together with the break means nothing depends
            // on the list after Move has changed the level.
            for (const EditorItem& item : _model.Items())
                if (item.pointer == _dragPointer) {
                    EditorItem moved = item;
                    _model.Move(moved, {_dragX, _dragY});
                    break;
                }
        }
        _dragging = false;
        _dragPointer.clear();
    }
    if (!io.WantTextInput && ImGui::IsKeyPressed(SDL_SCANCODE_DELETE, false) && !_selected.empty())
        for (const EditorItem& item : _model.Items())
            if (item.entry == _selected) {
                EditorItem gone = item;
                // The selection is dropped only if the model did delete the entry. The item is a
                // copy here for the same reason as in the drag above.
                if (_model.Delete(gone)) _selected.clear();
                break;
            }
}

void LevelEditor::DrawCanvas() {
    ImGuiIO& io = ImGui::GetIO();
    ImDrawList* d = ImGui::GetBackgroundDrawList();
    const ImVec2 size = io.DisplaySize;
    // The reverse of toWorld in HandleCanvasInput. The two have to change together, or clicks land
    // beside what is drawn.
    auto S = [&](float x, float y) {
        return ImVec2{(x - _view.cx) * _view.zoom + size.x * 0.5f, -(y - _view.cy) * _view.zoom + size.y * 0.5f};
    };
    d->AddRectFilled({0, 0}, size, IM_COL32(38, 44, 52, 255));
    // Terrain strips meet edge to edge: without anti-aliased fill edges no seams show between them.
    const ImDrawListFlags flags = d->Flags;
    d->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // A grid every 10 units, numbered along the bottom.
    const float left = _view.cx - size.x * 0.5f / _view.zoom, right = _view.cx + size.x * 0.5f / _view.zoom;
    // Below a zoom of 6 the lines would stand less than 60 pixels apart and their numbers would
    // crowd, so the spacing grows to 50 units.
    const float step = _view.zoom < 6 ? 50.0f : 10.0f;
    // Starts on the multiple at or before the left edge: with left at -37 and a step of 10 the
    // first line is at -40.
    for (float x = std::floor(left / step) * step; x <= right; x += step) {
        ImVec2 a = S(x, 0);
        d->AddLine({a.x, 0}, {a.x, size.y}, IM_COL32(60, 68, 78, 255));
        char label[16];
        std::snprintf(label, sizeof label, "%.0f", x);
        d->AddText({a.x + 3, size.y - 18}, IM_COL32(120, 130, 140, 255), label);
    }
    const LevelLayout& layout = _assembly->layout;
    const ImU32 rock = IM_COL32(12, 16, 20, 255), edge = IM_COL32(110, 130, 140, 255);
    // Terrain: the floor filled downwards, the ceiling upwards, as strips between the outline's samples.
    for (size_t i = 1; i < layout.floor.size(); ++i) {
        ImVec2 a = S(layout.floor[i - 1].x, layout.floor[i - 1].y), b = S(layout.floor[i].x, layout.floor[i].y);
        // Strips out of sight are skipped, with 20 pixels to spare. The test takes the samples to
        // run from left to right, so that b is the right end.
        if (b.x < -20 || a.x > size.x + 20) continue;
        // The rock reaches to the window's bottom edge, so it needs no depth of its own in the
        // layout.
        d->AddQuadFilled(a, b, {b.x, size.y}, {a.x, size.y}, rock);
        d->AddLine(a, b, edge, 2);
    }
    for (size_t i = 1; i < layout.ceiling.size(); ++i) {
        ImVec2 a = S(layout.ceiling[i - 1].x, layout.ceiling[i - 1].y), b = S(layout.ceiling[i].x, layout.ceiling[i].y);
        if (b.x < -20 || a.x > size.x + 20) continue;
        d->AddQuadFilled(a, b, {b.x, 0}, {a.x, 0}, rock);
        d->AddLine(a, b, edge, 2);
    }
    for (const auto& shape : layout.shapes) {
        std::vector<ImVec2> pts;
        for (Vec2 p : shape) pts.push_back(S(p.x, p.y));
        if (pts.size() < 3) continue;
        // Shapes may be concave: a fan from their middle fills the usual round islands and pillars.
        ImVec2 mid{0, 0};
        for (ImVec2 p : pts) mid.x += p.x / static_cast<float>(pts.size()), mid.y += p.y / static_cast<float>(pts.size());
        // The middle is the mean of the corners. The remainder closes the ring: with five corners
        // the last triangle joins corner 4 to corner 0.
        for (size_t i = 0; i < pts.size(); ++i) d->AddTriangleFilled(mid, pts[i], pts[(i + 1) % pts.size()], rock);
        d->AddPolyline(pts.data(), static_cast<int>(pts.size()), edge, ImDrawFlags_Closed, 2);
    }
    // The draw list is shared with whatever else draws in the background, so its flags are put
    // back.
    d->Flags = flags;
    // The easy line, dotted.
    for (size_t i = 1; i < layout.route.size(); i += 1) {
        ImVec2 a = S(layout.route[i - 1].x, layout.route[i - 1].y), b = S(layout.route[i].x, layout.route[i].y);
        float len = std::hypot(b.x - a.x, b.y - a.y);
        // Dashes are 5 pixels long with gaps of 5, measured on the screen, so they look the same
        // at any zoom. A piece 23 pixels long gets 0 to 5, 10 to 15 and 20 to 23, the last cut off
        // by the min. A piece of no length skips the loop, so nothing is divided by zero.
        for (float t = 0; t < len; t += 10) {
            float u = t / len, v = std::min(1.0f, (t + 5) / len);
            d->AddLine({a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u}, {a.x + (b.x - a.x) * v, a.y + (b.y - a.y) * v},
                       IM_COL32(230, 230, 230, 110), 1.5f);
        }
    }
    for (const EditorItem& item : _model.Items()) {
        Vec2 at = item.at;
        // The model still has the old position during a drag, so the dragged item is drawn where
        // it would land.
        if (_dragging && item.pointer == _dragPointer) at = {_dragX, _dragY};
        ImVec2 p = S(at.x, at.y);
        if (p.x < -40 || p.x > size.x + 40) continue;
        // Relies on the order of the enum: the kinds up to ShapePoint are drawn as small outline
        // points. A new kind put in before it would be drawn as one too.
        bool point = item.kind <= EditorItemKind::ShapePoint;
        float r = point ? 3.5f : 6.0f;
        ImU32 c = KindColor(item.kind);
        bool selected = !_selected.empty() && item.entry == _selected;
        // Hollow points are those the course generates; filled ones are written in the source.
        if (item.generated && point) d->AddCircle(p, r, c, 0, 1.5f);
        else d->AddCircleFilled(p, r, c);
        if (selected) d->AddCircle(p, r + 4, IM_COL32(255, 255, 0, 255), 0, 2);
        if (item.kind == EditorItemKind::Placement || item.kind == EditorItemKind::Prop)
            d->AddText({p.x + 8, p.y - 7}, c, item.label.c_str());
    }
    // The cursor a play starts from.
    ImVec2 cur = S(_cursorX, _cursorY);
    d->AddLine({cur.x - 8, cur.y}, {cur.x + 8, cur.y}, IM_COL32(255, 255, 255, 200));
    d->AddLine({cur.x, cur.y - 8}, {cur.x, cur.y + 8}, IM_COL32(255, 255, 255, 200));
}

void LevelEditor::DrawToolbar() {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({360, 0}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Level editor");
    const LevelDocument& doc = _model.Document();
    ImGui::Text("%s%s", doc.Path().filename().string().c_str(), _model.Dirty() ? " (changed)" : "");
    if (ImGui::Button("Save")) Save();
    ImGui::SameLine();
    // The disabled state is opened and closed on every call, whatever the condition says, so the
    // pair stays balanced even when the click between them changes the history.
    ImGui::BeginDisabled(!_model.History().CanUndo());
    if (ImGui::Button("Undo")) _model.Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!_model.History().CanRedo());
    if (ImGui::Button("Redo")) _model.Redo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Play (F5)")) Play(true);
    if (_model.HasCourse()) {
        ImGui::SameLine();
        if (ImGui::Button("Unpack course")) _model.UnpackCourse();
    }
    if (_model.History().CanUndo()) ImGui::TextDisabled("undo: %s", _model.History().UndoLabel().c_str());
    ImGui::Text("cursor %.1f, %.1f   zoom %.0f px/unit", _cursorX, _cursorY, _view.zoom);
    // Messages go through "%s" so that a percent sign in a path or an error is printed and not
    // read as a format.
    if (!_status.empty()) ImGui::TextWrapped("%s", _status.c_str());
    ImGui::Separator();
    if (ImGui::Button("Lint")) RunLint();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(100);
    ImGui::Combo("##difficulty", &_difficulty, DIFFICULTIES, 4);
    ImGui::SameLine();
    ImGui::BeginDisabled(_pilot.Running());
    if (ImGui::Button(_pilot.Running() ? "Flying..." : "Autopilot")) {
        // The autopilot flies the scene in the build folder, so it is written afresh to include
        // unsaved edits.
        Rebuild();
        char self[4096] = {};
        // The autopilot is given the path of the running program. readlink adds no ending zero, so
        // the length it returns marks the end of the path. The test for n comes first, so a failed
        // call never reaches the string's constructor.
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0 || !_pilot.Start(std::string(self, static_cast<size_t>(n)), doc.LevelId(), DIFFICULTIES[_difficulty],
                                    BuildFolder()))
            _status = "the autopilot could not start";
    }
    ImGui::EndDisabled();
    if (!_pilot.Running() && !_pilot.Summary().empty()) {
        ImVec4 c = _pilot.ExitCode() == 0 ? ImVec4(0.5f, 1, 0.5f, 1) : ImVec4(1, 0.5f, 0.4f, 1);
        ImGui::PushStyleColor(ImGuiCol_Text, c);
        ImGui::TextWrapped("%s", _pilot.Summary().c_str());
        ImGui::PopStyleColor();
    }
    if (_lintRan) {
        if (_lint.empty()) ImGui::TextColored({0.5f, 1, 0.5f, 1}, "lint: no problems");
        for (const std::string& m : _lint)
            ImGui::TextColored(m.rfind("error", 0) == 0 ? ImVec4(1, 0.45f, 0.4f, 1) : ImVec4(1, 0.85f, 0.4f, 1), "%s",
                               m.c_str());
    }
    ImGui::End();
}

void LevelEditor::DrawPalette() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The pivot {0, 1} pins the window's lower left corner, so it grows upwards from the bottom of
    // the screen. Position and size apply on first use only; after that the user's own layout
    // holds.
    ImGui::SetNextWindowPos({10, size.y - 10}, ImGuiCond_FirstUseEver, {0, 1});
    ImGui::SetNextWindowSize({360, std::min(300.0f, size.y * 0.45f)}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Palette");
    ImGui::TextDisabled("pick, then click in the level (Shift keeps it)");
    PaletteEntry::Category shown = PaletteEntry::Category::Spot;
    bool first = true;
    for (size_t i = 0; i < _palette.size(); ++i) {
        const PaletteEntry& e = _palette[i];
        // A heading is drawn where the category changes, which gives one for each category as long
        // as the palette keeps its entries grouped. Without the first flag a list that begins with
        // Spot would get no heading, since shown starts with that value.
        if (first || e.category != shown) {
            ImGui::TextColored({0.7f, 0.8f, 1, 1}, "%s", CategoryName(e.category));
            shown = e.category;
            first = false;
        }
        ImGui::SameLine(0, 0);
        ImGui::NewLine();
        if (ImGui::Selectable(e.label.c_str(), _armed == static_cast<int>(i))) _armed = static_cast<int>(i);
    }
    ImGui::End();
}

void LevelEditor::DrawInspector() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({size.x - 10, 10}, ImGuiCond_FirstUseEver, {1, 0});
    ImGui::SetNextWindowSize({380, size.y * 0.6f}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector");
    const json& expanded = _model.Expanded();
    json::json_pointer ptr(_selected.empty() ? "" : _selected);
    // An undo or a delete can take the selected entry away, so the pointer is tested before it is
    // followed. The empty selection needs its own test because an empty JSON pointer means the
    // whole level.
    if (_selected.empty() || !expanded.contains(ptr)) {
        ImGui::TextDisabled("nothing selected: the level");
        ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
        if (_model.HasCourse()) EditValue(_model, "course", "/course", _model.Expanded()["course"]);
        if (expanded.contains("palette")) EditValue(_model, "palette", "/palette", expanded["palette"]);
        ImGui::End();
        return;
    }
    const json& entry = expanded[ptr];
    ImGui::Text("%s", _selected.c_str());
    for (const EditorItem& item : _model.Items())
        if (item.entry == _selected && item.generated) {
            ImGui::TextColored({1, 0.85f, 0.4f, 1}, "written by the course: an edit unpacks it");
            break;
        }
    if (entry.is_object()) {
        for (auto& [k, v] : entry.items())
            if (k != "fields") EditValue(_model, k, _selected + "/" + k, v);
        // The template's components with their values: an edit writes the field into the placement.
        if (entry.contains("template") && entry["template"].is_string()) {
            auto tpl = Resources::LoadTemplate(entry["template"].get<std::string>());
            if (tpl) {
                const json& root = Resources::TemplateRoot(*tpl);
                // Fields that point at the template's own objects or components hold their ids: not for editing.
                std::vector<int64_t> ids;
                // Walks the template through its nested components, children and objects and
                // gathers the ids it meets on the way.
                std::function<void(const json&)> collect = [&](const json& o) {
                    if (!o.is_object()) return;
                    if (o.contains("id") && o["id"].is_number_integer()) ids.push_back(o["id"].get<int64_t>());
                    for (const char* list : {"components", "children", "objects"})
                        if (o.contains(list) && o[list].is_array())
                            for (const json& c : o[list]) collect(c);
                };
                collect(*tpl);
                // The match is by number: if some object in the template has the id 12, an integer
                // field that holds 12 is taken for a reference to it.
                auto isRef = [&](const json& v) {
                    return v.is_number_integer() && std::find(ids.begin(), ids.end(), v.get<int64_t>()) != ids.end();
                };
                if (root.contains("components") && root["components"].is_array())
                    for (const json& c : root["components"]) {
                        if (!c.is_object() || !c.contains("type") || !c.contains("fields") || !c["fields"].is_object()) continue;
                        std::string type = c["type"].get<std::string>();
                        if (!ImGui::CollapsingHeader(type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
                        for (auto& [field, def] : c["fields"].items()) {
                            // Arrays and objects are not offered here, only single values.
                            if (!def.is_primitive() || isRef(def)) continue;
                            std::string p = _selected + "/fields/" + type + "/" + field;
                            json::json_pointer jp(p);
                            // The placement's own value goes ahead of the template's default, so
                            // the inspector shows what is in effect.
                            const json& value = expanded.contains(jp) ? expanded[jp] : def;
                            // An edit writes the smallest part that is still missing. Without a
                            // fields record it sets {type: {field: value}} there, without this
                            // component's record it sets {field: value} under the type, and
                            // otherwise only the value itself.
                            if (!expanded.contains(json::json_pointer(_selected + "/fields"))) {
                                // The placement has no fields yet: the first edit adds the whole record.
                                bool b = false;
                                double v = value.is_number() ? value.get<double>() : 0;
                                ImGui::PushID(p.c_str());
                                if (value.is_boolean()) {
                                    b = value.get<bool>();
                                    if (ImGui::Checkbox(field.c_str(), &b))
                                        _model.SetValue(_selected + "/fields", SourceJson{{type, {{field, b}}}});
                                } else if (value.is_number()) {
                                    ImGui::SetNextItemWidth(120);
                                    // These fields have no buffer like the one in EditValue, so
                                    // they report a change only on Enter, and the record is added
                                    // once with the finished number.
                                    if (ImGui::InputDouble(field.c_str(), &v, 0, 0, "%.2f",
                                                           ImGuiInputTextFlags_EnterReturnsTrue))
                                        _model.SetValue(_selected + "/fields", SourceJson{{type, {{field, v}}}});
                                } else {
                                    ImGui::TextDisabled("%s: %s", field.c_str(), value.dump().c_str());
                                }
                                ImGui::PopID();
                            } else if (!expanded.contains(json::json_pointer(_selected + "/fields/" + type))) {
                                ImGui::PushID(p.c_str());
                                double v = value.is_number() ? value.get<double>() : 0;
                                ImGui::SetNextItemWidth(120);
                                if (value.is_number() &&
                                    ImGui::InputDouble(field.c_str(), &v, 0, 0, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
                                    _model.SetValue(_selected + "/fields/" + type, SourceJson{{field, v}});
                                else if (!value.is_number())
                                    ImGui::TextDisabled("%s: %s", field.c_str(), value.dump().c_str());
                                ImGui::PopID();
                            } else {
                                EditValue(_model, field, p, value);
                            }
                        }
                    }
            }
        }
    } else {
        // An entry that is not an object, such as an outline point given as [x, y], is edited
        // whole under its own pointer.
        EditValue(_model, _selected, _selected, entry);
    }
    ImGui::End();
}

} // namespace lw
