// Fuzz targets for scene and template files, level sources and input recordings.

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputRecorder.h"
#include "engine/platform/Resources.h"
#include "game/editor/LevelEditorModel.h"
#include "game/world/LevelAssembler.h"
#include "tests/fuzz/FuzzTarget.h"

namespace lw {
namespace {

// One headless engine without rendering for the whole run, as the tests use. It is never destroyed: it
// outlives the static caches it uses, which end first at exit.
Engine& FuzzEngine() {
    static Engine* engine = [] {
        fuzz::QuietLog();
        EngineSettings s;
        s.headless = true;
        s.render = false;
        return new Engine(s);
    }();
    return *engine;
}

} // namespace

// A scene file loaded the way the game loads one, then run for a frame; the next input replaces it.
LW_FUZZ_TARGET(scene) {
    Engine& engine = FuzzEngine();
    fuzz::WriteFile("scenes/FuzzScene.json", data, size);
    fuzz::UseTempRootFirst();
    engine.Scenes().LoadScene("FuzzScene", LoadSceneMode::Single);
    engine.Frame(1.0 / 60.0);
    return 0;
}

// A template instantiated the way scenes instantiate one, then run for a frame.
LW_FUZZ_TARGET(template_file) {
    Engine& engine = FuzzEngine();
    static const char SCENE[] = R"({"name": "FuzzTemplate", "objects": [{"template": "Prefabs/Fuzz/Input"}]})";
    fuzz::WriteFile("scenes/FuzzTemplate.json", reinterpret_cast<const uint8_t*>(SCENE), sizeof SCENE - 1);
    fuzz::WriteFile("templates/Fuzz/Input.json", data, size);
    fuzz::UseTempRootFirst();
    engine.Scenes().LoadScene("FuzzTemplate", LoadSceneMode::Single);
    engine.Frame(1.0 / 60.0);
    return 0;
}

// A level source assembled into a scene; the scene it makes is valid JSON that dumps.
LW_FUZZ_TARGET(level_source) {
    auto source = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (source.is_discarded()) return 0;
    LevelAssembly assembly = AssembleLevel(source, "fuzz");
    (void)assembly.scene.dump();
    return 0;
}

// A level source opened in the level editor: what it would write back reads as the same source, and its items
// and its expansion never fail on what the file holds.
LW_FUZZ_TARGET(level_editor) {
    const std::string path = fuzz::WriteFile("level.json", data, size);
    LevelEditorModel model;
    std::string error;
    if (!model.Open(path, error)) return 0;
    auto written = SourceJson::parse(model.Document().Text(), nullptr, false);
    if (written.is_discarded() || written != model.Document().Source()) std::abort();
    (void)model.Items().size();
    return 0;
}

// A recording replayed frame by frame (bounded: a recording may claim any length).
LW_FUZZ_TARGET(input_recording) {
    const std::string path = fuzz::WriteFile("input.rec", data, size);
    InputRecorder recorder;
    if (!recorder.StartReplay(path)) return 0;
    InputFrame frame;
    for (int i = 0; i < 20000 && recorder.NextReplayFrame(frame); ++i) {
    }
    return 0;
}

} // namespace lw
