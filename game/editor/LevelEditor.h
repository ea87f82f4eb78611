#pragma once
// LevelEditor: the level editor in the game window (lanternwing --edit LEVEL). It draws the level's map (terrain,
// easy line, spots, placements) over the window with the developer overlay and turns mouse and keys into the
// model's commands:
//   drag with the right (or middle) button: pan      wheel: zoom at the cursor
//   left click: select     left drag: move what is under the cursor     Delete: delete the selection
//   palette entry, then left click: place it there    Ctrl+Z / Ctrl+Y: undo / redo    Ctrl+S: save
//   F5: play from the cursor (the level's scene, the guide starting there); F5 again: back to editing
// Saving writes the source and rebuilds the level's scene in the editor's build folder, where playing, the
// autopilot and a running game (--level-root) find it. All editing state lives in LevelEditorModel.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/editor/EditorAutopilot.h"
#include "game/editor/LevelEditorModel.h"

namespace lw {

class LevelEditor final {
public:
    /// The editor's build folder: $XDG_CACHE_HOME/lanternwing/editor (or ~/.cache/lanternwing/editor).
    static std::filesystem::path BuildFolder();
    /// The source file for an id ("w01_03": levels/w01_03.json beside the game's assets) or a path to a .json.
    static std::filesystem::path FindSource(const std::string& levelOrPath);

    /// Opens the source and registers the editor's panels; false with a reason.
    bool Open(const std::filesystem::path& source, std::string& error);
    ~LevelEditor();
    bool Playing() const { return _playing; }

private:
    struct View {
        float cx = 0, cy = 0;
        /// Pixels per world unit.
        float zoom = 24;
    };
    void Draw();
    void DrawCanvas();
    void DrawToolbar();
    void DrawPalette();
    void DrawInspector();
    void HandleCanvasInput();
    void Save();
    void Rebuild();
    void Play(bool play);
    void RunLint();

    LevelEditorModel _model;
    std::vector<PaletteEntry> _palette;
    int _armed = -1;
    std::string _selected;
    bool _dragging = false;
    std::string _dragPointer;
    float _dragX = 0, _dragY = 0;
    View _view;
    bool _playing = false;
    float _cursorX = 0, _cursorY = 0;
    std::string _status;
    std::vector<std::string> _lint;
    bool _lintRan = false;
    int _difficulty = 0;
    EditorAutopilot _pilot;
    uint64_t _builtRevision = ~0ull;
    std::unique_ptr<LevelAssembly> _assembly;
    int _panel = 0;
};

} // namespace lw
