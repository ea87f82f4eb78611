#pragma once
// Scene: a named set of objects loaded from one scene file (or created by code), kept in load order.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lw {

class Object;

class Scene final {
public:
    Scene(std::string name, std::string path);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    /// The resource path it was loaded from ("Scenes/Gameflow/04_Home" or a file path); empty for code scenes.
    const std::string& Path() const { return _path; }
    /// True once activated and until unloading starts.
    bool IsLoaded() const { return _loaded; }
    /// Objects in creation order, children included.
    const std::vector<std::unique_ptr<Object>>& Objects() const { return _objects; }
    /// Objects without a parent, in creation order.
    std::vector<Object*> RootObjects() const;
    Object* FindRoot(const std::string& name) const;

private:
    friend class Engine;
    friend class SceneManager;
    friend class SceneLoader;
    friend class Object;
    std::string _name;
    std::string _path;
    bool _loaded = false;
    bool _unloading = false;
    std::vector<std::unique_ptr<Object>> _objects;
    /// Counts changes to the object list and to the objects' per-step hooks.
    uint64_t _objectsVersion = 1;
    /// For the engine's per-step passes: the indices of the objects with each hook (bit i of the hooks in entry
    /// i), as of _hookedVersion.
    uint64_t _hookedVersion = 0;
    std::array<std::vector<uint32_t>, 3> _hooked;
    /// Assets the scene's objects use; kept alive while the scene is loaded.
    std::vector<std::shared_ptr<const void>> _assets;
};

} // namespace lw
