#pragma once
// SceneSwitch: changes the content scene behind the transition cover. It stores the continuation in the UI
// state and raises the cover; once the cover is up the continuation unloads the old content scene, loads the
// target additively, releases the assets the target does not use (shared ones were never released, so they
// are not read again) and takes the cover down.
// "01_Init" and "02_PersistentUI" are never unloaded, whatever is asked.

#include <functional>
#include <optional>
#include <string>

namespace lw {

class GameContext;
class Scene;

struct SceneSwitchDef {
    /// Scene name or path to load.
    std::string target;
    /// The scene to unload (name or path); none means the last loaded scene.
    std::optional<std::string> unload;
    /// Kept for callers that ask for it: unused assets are always released once the target has loaded.
    bool releaseAfterLoad = false;
    /// Runs in the continuation before anything is unloaded.
    std::function<void()> beforeUnload;
    /// Runs when unloading starts, with the scene being unloaded (null when there is none).
    std::function<void(Scene*)> onUnloadStart;
    /// Runs when the target has loaded, before the cover is taken down.
    std::function<void()> afterLoad;
};

class SceneSwitch final {
public:
    static void Run(GameContext& context, SceneSwitchDef def);
    /// The last loaded scene unless it is one of the two permanent ones.
    static Scene* ContentScene();
    /// "Scenes/Levels/w01_01" -> "w01_01".
    static std::string BaseName(const std::string& nameOrPath);
};

} // namespace lw
