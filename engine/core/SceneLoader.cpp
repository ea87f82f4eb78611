/*
 * Builds scene objects from JSON and writes a live object tree back to JSON, with component fields
 * passing through Reflect in both directions. Build creates an object, or has a nested loader
 * create it from a template, then applies the entry's own fields and components, noting ids in
 * _ids and references in _pending. A reference may name something built later, so
 * ResolveReferences has to run after the last Build. Write produces entries of the same shape and
 * lists targets outside the tree as externals. Bad data is logged and counted, and loading goes on
 * with the rest.
 */
#include "engine/core/SceneLoader.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/JsonNumbers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Resources.h"

namespace lw {

using json = nlohmann::json;

namespace {

std::string Describe(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a number";
    }
}

// Accepts an array of 2 to n numbers or an object with some of the keys. Whatever is not given
// keeps the value already in out: with n = 3, [1, 2] sets the first two and leaves the third
// alone. On failure out may be half written, so callers pass a scratch copy filled with the
// current values.
bool ReadFloats(const json& j, float* out, size_t n, const char* const* keys) {
    if (j.is_array()) {
        if (j.size() < 2 || j.size() > n) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < n; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

/// Reads fields from a JSON node; wrong kinds are logged and leave the field's default.
class JsonReader final : public Reflector {
public:
    JsonReader(SceneLoader& loader, std::string where, const json& root,
               std::vector<std::pair<RefBase*, std::pair<int64_t, bool>>>& refs, std::vector<std::string>& refWhere)
        : _loader(loader), _where(std::move(where)), _refs(refs), _refWhere(refWhere) {
        // The stack holds pointers into the caller's JSON, which therefore has to outlive the
        // reader. The root's path is empty, so top-level fields are reported by their bare name.
        _stack.push_back({&root, ""});
    }
    bool IsReading() const override { return true; }

    void Visit(const char* n, bool& v) override {
        if (auto* j = Node(n)) {
            if (j->is_boolean()) v = j->get<bool>();
            else Wrong(n, *j, "a boolean");
        }
    }
    // A boolean is taken as 1 or 0. A missing field leaves v as it was, which is what lets a
    // template's value survive an entry that does not mention it.
    void Visit(const char* n, int& v) override {
        if (auto* j = Node(n)) {
            if (j->is_number()) v = j->is_number_integer() ? SaturatingCast<int>(static_cast<double>(j->get<int64_t>())) : SaturatingCast<int>(j->get<double>());
            else if (j->is_boolean()) v = j->get<bool>() ? 1 : 0;
            else Wrong(n, *j, "a number");
        }
    }
    void Visit(const char* n, int64_t& v) override {
        if (auto* j = Node(n)) {
            if (j->is_number_integer()) v = j->get<int64_t>();
            else if (j->is_number()) v = SaturatingCast<int64_t>(j->get<double>());
            else Wrong(n, *j, "a number");
        }
    }
    void Visit(const char* n, float& v) override {
        if (auto* j = Node(n)) {
            if (j->is_number()) v = j->get<float>();
            else Wrong(n, *j, "a number");
        }
    }
    void Visit(const char* n, double& v) override {
        if (auto* j = Node(n)) {
            if (j->is_number()) v = j->get<double>();
            else Wrong(n, *j, "a number");
        }
    }
    void Visit(const char* n, std::string& v) override {
        if (auto* j = Node(n)) {
            if (j->is_string()) v = j->get<std::string>();
            else if (j->is_null()) v.clear();
            else Wrong(n, *j, "a string");
        }
    }
    void Visit(const char* n, Vec2& v) override {
        static const char* const keys[] = {"x", "y"};
        ReadVec(n, &v.x, 2, keys, "[x, y]");
    }
    void Visit(const char* n, Vec3& v) override {
        static const char* const keys[] = {"x", "y", "z"};
        ReadVec(n, &v.x, 3, keys, "[x, y, z]");
    }
    void Visit(const char* n, Vec4& v) override {
        static const char* const keys[] = {"x", "y", "z", "w"};
        ReadVec(n, &v.x, 4, keys, "[x, y, z, w]");
    }
    void Visit(const char* n, Color& v) override {
        auto* j = Node(n);
        if (!j) return;
        if (j->is_string()) {
            Color bad{-1, -1, -1, -1};
            // The negative fallback serves as the failure mark: a string that yields it is
            // reported, and v keeps its value.
            Color c = Color::FromHex(j->get<std::string>().c_str(), bad);
            if (c == bad) Wrong(n, *j, "a colour");
            else v = c;
            return;
        }
        static const char* const keys[] = {"r", "g", "b", "a"};
        // Starting from the current colour means [r, g, b] without a fourth number keeps the
        // present alpha.
        float tmp[4] = {v.r, v.g, v.b, v.a};
        if (!ReadFloats(*j, tmp, 4, keys)) Wrong(n, *j, "a colour");
        else v = {tmp[0], tmp[1], tmp[2], tmp[3]};
    }
    // A number is stored without checking that it is among the names; only strings are looked up,
    // by exact match. An unknown name keeps the old value and counts as an error.
    void VisitEnum(const char* n, int& v, std::span<const EnumEntry> names) override {
        auto* j = Node(n);
        if (!j) return;
        if (j->is_number()) {
            v = SaturatingCast<int>(j->get<double>());
            return;
        }
        if (j->is_string()) {
            auto s = j->get<std::string>();
            for (auto& e : names)
                if (s == e.name) {
                    v = e.value;
                    return;
                }
            Error(n, "unknown value \"" + s + "\"");
            return;
        }
        Wrong(n, *j, "a name or number");
    }
    // Null clears the reference at once, so an entry can drop a target that its template set. An
    // integer id, or {"external": n}, is only noted here, because the target may not have been
    // built yet.
    void VisitRef(const char* n, RefBase& ref) override {
        auto* j = Node(n);
        if (!j) return;
        if (j->is_null()) {
            ref.Clear();
            return;
        }
        if (j->is_number_integer()) {
            // _refs and _refWhere grow together, so the same index in both belongs to one
            // reference. The stored address stays good while the reader goes on, since Field
            // resizes a vector before visiting its elements.
            _refs.push_back({&ref, {j->get<int64_t>(), false}});
            _refWhere.push_back(Path(n));
            return;
        }
        if (j->is_object() && j->contains("external") && (*j)["external"].is_number_integer()) {
            _refs.push_back({&ref, {(*j)["external"].get<int64_t>(), true}});
            _refWhere.push_back(Path(n));
            return;
        }
        Wrong(n, *j, "an id");
    }
    bool BeginRecord(const char* n) override {
        auto* j = Node(n);
        if (!j) return false;
        if (!j->is_object()) {
            Wrong(n, *j, "an object");
            return false;
        }
        // Until EndRecord, names are looked up inside this node. For a record that is an array
        // element n is null, so the element's own node and path are pushed a second time.
        _stack.push_back({j, Path(n)});
        return true;
    }
    void EndRecord() override { _stack.pop_back(); }
    size_t BeginArray(const char* n, size_t) override {
        auto* j = Node(n);
        // Pushed even when the array is missing or of the wrong kind, because Field calls EndArray
        // in every case and that pops one entry.
        _arrays.push_back(nullptr);
        if (!j) return 0;
        if (!j->is_array()) {
            Wrong(n, *j, "an array");
            return 0;
        }
        _arrays.back() = j;
        _arrayPaths.push_back(Path(n));
        return j->size();
    }
    void BeginElement(size_t i) override {
        // The path gains the index, so a field inside can be reported as
        // "onTriggerEnter.calls[0].target".
        _stack.push_back({&(*_arrays.back())[i], _arrayPaths.back() + "[" + std::to_string(i) + "]"});
        _element.push_back(true);
    }
    void EndElement() override {
        _stack.pop_back();
        _element.pop_back();
    }
    void EndArray() override {
        // A path was pushed only for a real array, so the null marker decides whether there is one
        // to pop.
        if (_arrays.back()) _arrayPaths.pop_back();
        _arrays.pop_back();
    }

private:
    struct Frame {
        const json* node;
        std::string path;
    };
    // A null name stands for the current array element, which BeginElement has put on top of the
    // stack. Returns null when the field is absent or the top node is not an object; the visits
    // take that as "keep the default".
    const json* Node(const char* n) {
        const json* top = _stack.back().node;
        if (!n) return top;
        if (!top->is_object()) return nullptr;
        auto it = top->find(n);
        return it == top->end() ? nullptr : &*it;
    }
    std::string Path(const char* n) const {
        const std::string& base = _stack.back().path;
        if (!n) return base;
        return base.empty() ? std::string(n) : base + "." + n;
    }
    void ReadVec(const char* n, float* out, size_t count, const char* const* keys, const char* expected) {
        auto* j = Node(n);
        if (!j) return;
        // Read into a copy, so a list with one bad element, such as [1, "a", 3], leaves the whole
        // vector unchanged instead of half updated.
        float tmp[4];
        for (size_t i = 0; i < count; ++i) tmp[i] = out[i];
        if (!ReadFloats(*j, tmp, count, keys)) {
            Wrong(n, *j, expected);
            return;
        }
        for (size_t i = 0; i < count; ++i) out[i] = tmp[i];
    }
    void Wrong(const char* n, const json& got, const std::string& expected) {
        Error(n, "expected " + expected + ", got " + Describe(got));
    }
    void Error(const char* n, const std::string& what) {
        Log::Error("[SceneLoader] {0}: field '{1}': {2}", _where, Path(n), what);
        _loader.CountError();
    }

    SceneLoader& _loader;
    std::string _where;
    std::vector<Frame> _stack;
    std::vector<const json*> _arrays;
    std::vector<std::string> _arrayPaths;
    std::vector<bool> _element;
    std::vector<std::pair<RefBase*, std::pair<int64_t, bool>>>& _refs;
    std::vector<std::string>& _refWhere;
};

/// Writes fields into a JSON node; references become ids inside the written tree or external indices.
class JsonWriter final : public Reflector {
public:
    // ids must already hold every object and component that is to be written as an internal id; a
    // target not found there becomes an external.
    JsonWriter(json& root, const std::unordered_map<const void*, int64_t>& ids,
               std::vector<std::pair<Object*, Component*>>& externals)
        : _ids(ids), _externals(externals) {
        _stack.push_back(&root);
    }
    bool IsReading() const override { return false; }
    void Visit(const char* n, bool& v) override { Put(n, v); }
    void Visit(const char* n, int& v) override { Put(n, v); }
    void Visit(const char* n, int64_t& v) override { Put(n, v); }
    void Visit(const char* n, float& v) override { Put(n, v); }
    void Visit(const char* n, double& v) override { Put(n, v); }
    void Visit(const char* n, std::string& v) override { Put(n, v); }
    void Visit(const char* n, Vec2& v) override { Put(n, json::array({v.x, v.y})); }
    void Visit(const char* n, Vec3& v) override { Put(n, json::array({v.x, v.y, v.z})); }
    void Visit(const char* n, Vec4& v) override { Put(n, json::array({v.x, v.y, v.z, v.w})); }
    void Visit(const char* n, Color& v) override { Put(n, json::array({v.r, v.g, v.b, v.a})); }
    // The number is written and the names are ignored; JsonReader accepts a number for an enum, so
    // the value reads back.
    void VisitEnum(const char* n, int& v, std::span<const EnumEntry>) override { Put(n, v); }
    // A component reference is looked up by its component and an object reference by its object,
    // so reading the id back gives the same kind of target. A reference whose target is destroyed
    // has no object left and is written as null.
    void VisitRef(const char* n, RefBase& ref) override {
        Component* c = ref.TargetComponent();
        Object* o = ref.TargetObject();
        if (!o) {
            Put(n, nullptr);
            return;
        }
        const void* key = c ? static_cast<const void*>(c) : static_cast<const void*>(o);
        auto it = _ids.find(key);
        if (it != _ids.end()) {
            Put(n, it->second);
            return;
        }
        // The index written is the position just filled: the first outside target gets 0, the next
        // 1. Targets are not merged, so two references to one outside object take two places.
        _externals.push_back({o, c});
        Put(n, json{{"external", static_cast<int64_t>(_externals.size() - 1)}});
    }
    bool BeginRecord(const char* n) override {
        json& slot = Slot(n);
        slot = json::object();
        _stack.push_back(&slot);
        return true;
    }
    void EndRecord() override { _stack.pop_back(); }
    size_t BeginArray(const char* n, size_t size) override {
        json& slot = Slot(n);
        slot = json::array();
        // All elements are made before any is visited. BeginElement keeps pointers into this
        // array, and growing it during the visits could move the elements under them.
        for (size_t i = 0; i < size; ++i) slot.push_back(nullptr);
        _arrays.push_back(&slot);
        return size;
    }
    void BeginElement(size_t i) override { _stack.push_back(&(*_arrays.back())[i]); }
    void EndElement() override { _stack.pop_back(); }
    void EndArray() override { _arrays.pop_back(); }

private:
    // With a name, the field is created in the current object if it is not there yet; with null,
    // the current array element itself is overwritten.
    json& Slot(const char* n) { return n ? (*_stack.back())[n] : *_stack.back(); }
    template <class V> void Put(const char* n, V&& v) { Slot(n) = std::forward<V>(v); }
    const std::unordered_map<const void*, int64_t>& _ids;
    std::vector<std::pair<Object*, Component*>>& _externals;
    std::vector<json*> _stack;
    std::vector<json*> _arrays;
};

} // namespace

SceneLoader::SceneLoader(Scene& scene, std::string sourceName) : _scene(scene), _source(std::move(sourceName)) {}
SceneLoader::~SceneLoader() = default;

// An object's id is stored with a null component and a component's id with both pointers. That way
// an object reference can also name a component's id and get the component's object.
void SceneLoader::Register(int64_t id, Object* o, Component* c, const std::string& where) {
    if (_ids.count(id)) {
        Log::Error("[SceneLoader] {0}: {1}: id {2} is used twice; the later one wins", _source, where, id);
        ++_errors;
    }
    _ids[id] = {o, c};
}

// A missing key counts as success and leaves out alone; false means only that the value is there
// but has the wrong kind.
static bool ReadVec3(const json& entry, const char* key, Vec3& out) {
    auto it = entry.find(key);
    if (it == entry.end()) return true;
    static const char* const keys[] = {"x", "y", "z"};
    float tmp[3] = {out.x, out.y, out.z};
    if (!ReadFloats(*it, tmp, 3, keys)) return false;
    out = {tmp[0], tmp[1], tmp[2]};
    return true;
}

// Touches only what the entry names, so the same code fills a new object and lays a scene entry's
// changes over a template instance. A field of the wrong kind is reported and skipped, and the
// others are still read.
void SceneLoader::ReadObjectFields(Object& o, const json& entry) {
    auto bad = [&](const char* field) {
        Log::Error("[SceneLoader] {0}: object '{1}': field '{2}' has the wrong kind", _source, o.Name(), field);
        ++_errors;
    };
    if (auto it = entry.find("name"); it != entry.end()) {
        if (it->is_string()) o.SetName(it->get<std::string>());
        else bad("name");
    }
    if (auto it = entry.find("tag"); it != entry.end()) {
        if (it->is_string()) o.SetTag(it->get<std::string>());
        else bad("tag");
    }
    if (auto it = entry.find("layer"); it != entry.end()) {
        if (it->is_number_integer()) o.SetLayer(it->get<int>());
        else if (it->is_string()) {
            // A negative result means that no layer has this name; the object then keeps the layer
            // it had.
            int l = Layers::NameToLayer(it->get<std::string>());
            if (l < 0) {
                Log::Error("[SceneLoader] {0}: object '{1}': unknown layer \"{2}\"", _source, o.Name(),
                           it->get<std::string>());
                ++_errors;
            } else {
                o.SetLayer(l);
            }
        } else bad("layer");
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        if (it->is_boolean()) {
            // Set directly, not through SetActive, so the hierarchy change has to be counted by
            // hand here.
            o._activeSelf = it->get<bool>();
            ++Object::s_hierarchyChanges;
        }
        else bad("active");
    }
    Transform& t = o.GetTransform();
    // Begins with the current values, so setting all three below changes nothing for keys that the
    // entry leaves out.
    Vec3 p = t.LocalPosition(), r = t.LocalRotation(), s = t.LocalScale();
    if (!ReadVec3(entry, "position", p)) bad("position");
    if (!ReadVec3(entry, "rotation", r)) bad("rotation");
    if (!ReadVec3(entry, "scale", s)) bad("scale");
    t.SetLocalPosition(p);
    t.SetLocalRotation(r);
    t.SetLocalScale(s);
}

// With overrideExisting an entry changes the object's first component of its type, and a type the
// object lacks is added. Without it each entry makes a new component, so one object can hold
// several of a type. A bad entry is skipped and the next one is still read.
void SceneLoader::ReadComponents(Object& o, const json& entry, bool overrideExisting) {
    auto it = entry.find("components");
    if (it == entry.end()) return;
    if (!it->is_array()) {
        Log::Error("[SceneLoader] {0}: object '{1}': 'components' must be an array", _source, o.Name());
        ++_errors;
        return;
    }
    for (const json& cj : *it) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Log::Error("[SceneLoader] {0}: object '{1}': a component entry has no type", _source, o.Name());
            ++_errors;
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        Component* c = nullptr;
        if (overrideExisting)
            for (auto& existing : o.Components())
                if (type == existing->TypeName()) {
                    c = existing.get();
                    break;
                }
        if (!c) {
            auto made = ComponentRegistry::Create(type);
            if (!made) {
                Log::Error("[SceneLoader] {0}: object '{1}': unknown component type \"{2}\"", _source, o.Name(), type);
                ++_errors;
                continue;
            }
            // The component is attached by hand, so its owner and hook mask have to be filled in
            // here. The object's _hooks must include the new mask, and the version bump marks the
            // scene's lists of hooked objects as out of date.
            made->_object = &o;
            made->_hookMask = made->HookMask();
            o._hooks |= made->_hookMask;
            if (o._scene) ++o._scene->_objectsVersion;
            c = made.get();
            o._components.push_back(std::move(made));
        }
        if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean()) c->_enabled = e->get<bool>();
        std::string where = "object '" + o.Name() + "' component '" + type + "'";
        // Registered before the fields are read, so references to this component still resolve
        // when its fields are malformed.
        if (auto id = cj.find("id"); id != cj.end() && id->is_number_integer())
            Register(id->get<int64_t>(), &o, c, where);
        if (auto f = cj.find("fields"); f != cj.end()) {
            if (!f->is_object()) {
                Log::Error("[SceneLoader] {0}: {1}: 'fields' must be an object", _source, where);
                ++_errors;
                continue;
            }
            // Collected per component and then moved to _pending with the component's name added,
            // so that an error found later can still say which field held the id.
            std::vector<std::pair<RefBase*, std::pair<int64_t, bool>>> refs;
            std::vector<std::string> refWhere;
            JsonReader reader(*this, _source + ": " + where, *f, refs, refWhere);
            c->Reflect(reader);
            for (size_t i = 0; i < refs.size(); ++i)
                _pending.push_back({refs[i].first, refs[i].second.first, refs[i].second.second,
                                    where + " field '" + refWhere[i] + "'", {}});
        }
    }
}

// Returns the created object, or null when the entry is not an object or its template cannot be
// used. A null result drops only that entry: the loop over children ignores it and goes on with
// the next sibling.
Object* SceneLoader::Build(const json& entry, Transform* parent) {
    if (!entry.is_object()) {
        Log::Error("[SceneLoader] {0}: an object entry is not a JSON object", _source);
        ++_errors;
        return nullptr;
    }
    Object* o = nullptr;
    if (auto tpl = entry.find("template"); tpl != entry.end()) {
        if (!tpl->is_string()) {
            Log::Error("[SceneLoader] {0}: 'template' must be a path", _source);
            ++_errors;
            return nullptr;
        }
        std::string path = tpl->get<std::string>();
        auto data = Resources::LoadTemplate(path);
        // The depth limit ends templates that contain themselves. A scene's own loader is taken to
        // start at depth 0, so loaders down to depth 16 may open a template and one at depth 17
        // gets an error.
        if (!data || _templateDepth > 16) {
            Log::Error("[SceneLoader] {0}: unknown template \"{1}\"", _source, path);
            ++_errors;
            return nullptr;
        }
        _scene._assets.push_back(data);
        // A separate loader gives the template its own id table, so id 1 in a template does not
        // clash with id 1 in the scene, nor between two instances of the same template.
        SceneLoader inner(_scene, path);
        inner._templateDepth = _templateDepth + 1;
        o = inner.Build(Resources::TemplateRoot(*data), parent);
        // Has to come before the overrides below. It binds the template's references while their
        // addresses are still good, as an override may resize a vector that holds some of them,
        // and it lets the entry's own references replace the template's.
        inner.ResolveReferences();
        _errors += inner._errors;
        if (!o) return nullptr;
        // Passes the instance's objects up, so after nested templates the outermost loader's list
        // holds them all.
        for (Object* c : inner._created) _created.push_back(c);
        ReadObjectFields(*o, entry);
        // Only fields and components are laid over the instance; its children come from the
        // template, and a "children" key is not read in this branch.
        ReadComponents(*o, entry, true);
    } else {
        auto owned = std::make_unique<Object>("Object", &_scene);
        o = owned.get();
        // The scene takes ownership. o stays usable because growing the vector moves the owning
        // pointers and not the objects.
        _scene._objects.push_back(std::move(owned));
        ++_scene._objectsVersion;
        _created.push_back(o);
        // Attached before the fields are read, so position, rotation and scale are set as local
        // values under the parent.
        if (parent) o->GetTransform().SetParent(parent, false);
        ReadObjectFields(*o, entry);
        ReadComponents(*o, entry, false);
        if (auto ch = entry.find("children"); ch != entry.end()) {
            if (!ch->is_array()) {
                Log::Error("[SceneLoader] {0}: object '{1}': 'children' must be an array", _source, o->Name());
                ++_errors;
            } else {
                // Each child is built with its whole subtree before the next, so the scene's list
                // has parents ahead of their children.
                for (const json& c : *ch) Build(c, &o->GetTransform());
            }
        }
    }
    if (auto id = entry.find("id"); id != entry.end()) {
        // For a template instance this names the instance's root in the outer table. A component
        // reference to that id then finds the root's first component of its type through Bind.
        if (id->is_number_integer()) Register(id->get<int64_t>(), o, nullptr, "object '" + o->Name() + "'");
        else {
            Log::Error("[SceneLoader] {0}: object '{1}': 'id' must be an integer", _source, o->Name());
            ++_errors;
        }
    }
    return o;
}

// Run once everything that may be referred to has been built, and while the components that hold
// the references still exist, since _pending keeps plain addresses into them.
void SceneLoader::ResolveReferences() {
    for (auto& p : _pending) {
        if (p.external) {
            // An external id is an index into _externals and not a key of _ids; with two externals
            // only 0 and 1 bind, and any other index leaves the reference as it is.
            if (p.id >= 0 && static_cast<size_t>(p.id) < _externals.size()) {
                auto [o, c] = _externals[static_cast<size_t>(p.id)];
                if (Engine::Exists() && o && !o->Life()->alive) o = nullptr;
                p.ref->Bind(o, c);
            }
            continue;
        }
        auto it = _ids.find(p.id);
        if (it == _ids.end()) {
            Log::Error("[SceneLoader] {0}: {1}: no object or component has id {2}", _source, p.where, p.id);
            ++_errors;
            // Without this an override naming an unknown id would go on pointing at the template's
            // target.
            p.ref->Clear();
            continue;
        }
        // A failed Bind has already left the reference null, so only the report remains to be
        // made.
        if (!p.ref->Bind(it->second.first, it->second.second)) {
            Log::Error("[SceneLoader] {0}: {1}: id {2} is not a {3}", _source, p.where, p.id, p.ref->ExpectedType());
            ++_errors;
        }
    }
    // Emptied so that a second call does not bind the same references again.
    _pending.clear();
}

// Numbers the tree depth first from 1: a root with two components takes 1, 2 and 3, and its first
// child takes 4. The size is read before the new key is inserted, as an assignment evaluates its
// right side first.
static void AssignIds(Object& o, std::unordered_map<const void*, int64_t>& ids) {
    ids[&o] = static_cast<int64_t>(ids.size() + 1);
    for (auto& c : o.Components()) ids[c.get()] = static_cast<int64_t>(ids.size() + 1);
    for (Transform* child : o.GetTransform().Children()) AssignIds(child->GetObject(), ids);
}

// The ids map has to cover the whole subtree, because at() throws for a key that is missing.
// Objects and components awaiting destruction are left out of the result.
static json WriteObject(Object& o, const std::unordered_map<const void*, int64_t>& ids,
                        std::vector<std::pair<Object*, Component*>>& externals) {
    json j;
    Transform& t = o.GetTransform();
    j["name"] = o.Name();
    j["id"] = ids.at(&o);
    j["tag"] = o.Tag();
    j["layer"] = o.Layer();
    j["active"] = o.ActiveSelf();
    j["position"] = {t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z};
    j["rotation"] = {t.LocalRotation().x, t.LocalRotation().y, t.LocalRotation().z};
    j["scale"] = {t.LocalScale().x, t.LocalScale().y, t.LocalScale().z};
    json comps = json::array();
    for (auto& c : o.Components()) {
        if (c->IsPendingDestroy()) continue;
        json cj;
        cj["type"] = c->TypeName();
        cj["id"] = ids.at(c.get());
        cj["enabled"] = c->Enabled();
        json fields = json::object();
        JsonWriter w(fields, ids, externals);
        c->Reflect(w);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    json children = json::array();
    for (Transform* child : t.Children())
        if (!child->GetObject().IsPendingDestroy()) children.push_back(WriteObject(child->GetObject(), ids, externals));
    j["children"] = std::move(children);
    return j;
}

// All ids are given out before anything is written, so a reference to an object further down the
// tree already finds its number and is not taken for an external.
json SceneLoader::Write(Object& root, std::vector<std::pair<Object*, Component*>>& externals) {
    std::unordered_map<const void*, int64_t> ids;
    AssignIds(root, ids);
    return WriteObject(root, ids, externals);
}

} // namespace lw
