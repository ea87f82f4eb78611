#pragma once
// Builds objects from the JSON scene format (scenes and templates share it) and writes live objects back
// to it for copying. Format (see docs/scenes.md):
//   { "name": "04_Home", "objects": [ OBJECT, ... ] }
//   OBJECT = { "name": "Guide", "id": 3, "tag": "Guide", "layer": "Default" | 8, "active": true,
//              "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//              "components": [ { "type": "GuideView", "id": 31, "enabled": true, "fields": { ... } } ],
//              "children": [ OBJECT, ... ] }
//   or a template instance: { "template": "Prefabs/Level/Wisp", "id": 9, "name": ..., "position": ...,
//              "components": [ { "type": "CollectableWisp", "fields": { ... } } ]  (overrides by type) }
// A reference field holds the id of an object or component in the same file (null for none).
// Bad data is logged once per problem (scene, object, field) and skipped; the rest loads.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace lw {

class Object;
class Component;
class Scene;
class Transform;
class RefBase;

class SceneLoader final {
public:
    /// sourceName names the file in error messages.
    SceneLoader(Scene& scene, std::string sourceName);
    ~SceneLoader();

    /// Creates the objects of one OBJECT entry (and its children) under parent; returns the root or null.
    Object* Build(const nlohmann::json& entry, Transform* parent);
    /// Points every reference read so far at its target; unknown ids are logged and left null.
    void ResolveReferences();
    /// Objects built so far, in creation order.
    const std::vector<Object*>& Created() const { return _created; }
    int ErrorCount() const { return _errors; }

    /// Writes an object and its children as one OBJECT entry; references to objects outside the tree are kept
    /// as external references that a loader given the same table resolves to the original targets.
    static nlohmann::json Write(Object& root, std::vector<std::pair<Object*, Component*>>& externals);
    void SetExternals(std::vector<std::pair<Object*, Component*>> externals) { _externals = std::move(externals); }

    /// Counts one more error for the message already logged.
    void CountError() { ++_errors; }
    const std::string& SourceName() const { return _source; }

private:
    friend class JsonReader;
    struct PendingRef {
        RefBase* ref;
        int64_t id;
        bool external;
        std::string where;
        std::weak_ptr<void> guard;
    };
    void ReadObjectFields(Object& o, const nlohmann::json& entry);
    void ReadComponents(Object& o, const nlohmann::json& entry, bool overrideExisting);
    void Register(int64_t id, Object* o, Component* c, const std::string& where);

    Scene& _scene;
    std::string _source;
    std::unordered_map<int64_t, std::pair<Object*, Component*>> _ids;
    std::vector<PendingRef> _pending;
    std::vector<Object*> _created;
    std::vector<std::pair<Object*, Component*>> _externals;
    int _errors = 0;
    int _templateDepth = 0;
};

} // namespace lw
