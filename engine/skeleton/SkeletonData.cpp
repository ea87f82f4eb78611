/*
 * Turns skeleton JSON into a SkeletonData and answers lookups by name on the result. Load fetches
 * the text through the resource cache and hands it to ParseText, which builds the JSON tree for
 * Parse; Parse creates the object and lets ParseInto fill it, with ParseAnimation handling one
 * animation at a time. Sections are read in dependency order (bones, slots, attachments, events,
 * animations), because later ones are resolved to indices into earlier lists. Structural mistakes
 * stop the parse at once, while a malformed single value falls back and is reported through a
 * shared error string that is checked before success is returned.
 */
#include "engine/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace lw {

using nlohmann::json;

namespace {

// Readers that report the first malformed value and keep parsing out of the caller's way.
struct Reader {
    // Refers to the string owned by Parse, which ParseInto and ParseAnimation share. Once it is
    // non-empty the parse has failed, even if the reader that set it went on to return a usable
    // fallback.
    std::string& error;
    // Prefix of the next message. It has to be updated before an element is read, because Fail
    // copies it at the moment of the error.
    std::string where;

    // Keeps the first message and ignores later ones, so follow-up errors caused by a fallback
    // value cannot hide the original. The result is false in both cases, which lets bool functions
    // write "return r.Fail(...)".
    bool Fail(const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }
    // An absent key and an explicit null both give the fallback silently. A wrong type gives it
    // too but records an error, so reading continues and the load is refused at a later
    // error.empty() check.
    float Number(const json& j, const char* key, float fallback) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return fallback;
        if (!it->is_number()) {
            Fail(std::string("'") + key + "' is not a number");
            return fallback;
        }
        // JSON has no literal for infinity, but a double such as 1e39 is beyond the range of float
        // and becomes infinite here, hence the check after the conversion.
        float v = it->get<float>();
        if (!std::isfinite(v)) {
            Fail(std::string("'") + key + "' is not finite");
            return fallback;
        }
        return v;
    }
    std::string Text(const json& j, const char* key, std::string fallback = "") {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return fallback;
        if (!it->is_string()) {
            Fail(std::string("'") + key + "' is not text");
            return fallback;
        }
        return it->get<std::string>();
    }
    Color ColorOf(const json& j, const char* key, Color fallback) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return fallback;
        if (it->is_string()) {
            // Sentinel handed to FromHex as its own fallback. Components of -1 lie outside what
            // hex digits can express, so getting it back means the text was not a colour.
            const Color bad{-1, -1, -1, -1};
            Color c = Color::FromHex(it->get<std::string>().c_str(), bad);
            if (c == bad) Fail(std::string("'") + key + "' is not a #rrggbb[aa] colour");
            return c == bad ? fallback : c;
        }
        if (it->is_array() && (it->size() == 3 || it->size() == 4) &&
            std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
            // Array components are taken as floats as written, not as 0..255 bytes. With three
            // entries alpha becomes 1, so [1, 0, 0] is opaque red.
            Color c{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                    it->size() == 4 ? (*it)[3].get<float>() : 1.0f};
            return c;
        }
        Fail(std::string("'") + key + "' is not a colour");
        return fallback;
    }
    Vec2 Pair(const json& j, const char* key, Vec2 fallback) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return fallback;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            Fail(std::string("'") + key + "' is not a pair of numbers");
            return fallback;
        }
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    // Takes the whole key object, not a key name. A missing curve, null and "linear" all return
    // the default Curve untouched; an unrecognised value returns it as well, but with an error
    // recorded.
    Curve CurveOf(const json& key) {
        Curve c;
        auto it = key.find("curve");
        if (it == key.end() || it->is_null() || (it->is_string() && it->get<std::string>() == "linear")) return c;
        if (it->is_string() && it->get<std::string>() == "stepped") {
            c.kind = Curve::Kind::Stepped;
            return c;
        }
        if (it->is_array() && it->size() == 4 &&
            std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
            c.kind = Curve::Kind::Bezier;
            // Only the x values, which run along time, are clamped: with both inside 0..1 the
            // curve never turns back in time and has one value per moment. The y values stay free
            // so that a curve can overshoot its end value.
            c.x1 = Clamp01((*it)[0].get<float>());
            c.y1 = (*it)[1].get<float>();
            c.x2 = Clamp01((*it)[2].get<float>());
            c.y2 = (*it)[3].get<float>();
            return c;
        }
        Fail("'curve' must be \"linear\", \"stepped\" or [x1, y1, x2, y2]");
        return c;
    }
};

// Equal neighbouring times pass, so 0, 0.5, 0.5 is accepted while 0.5, 0.2 is not. Since a missing
// time reads as 0, leaving it out of a key that follows a later time is caught here too. An empty
// list passes.
template <class Key> bool CheckTimes(Reader& r, const std::vector<Key>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time < 0) return r.Fail("key times must not be negative");
        if (i > 0 && keys[i].time < keys[i - 1].time) return r.Fail("key times must not decrease");
    }
    return true;
}

} // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view resourcePath) {
    // The prefix keeps this cache key different from one made of the bare path.
    std::string key = "SkeletonData:" + std::string(resourcePath);
    return Resources::Cached<const SkeletonData>(key, [&]() -> std::shared_ptr<const SkeletonData> {
        auto text = Resources::LoadText(resourcePath);
        if (!text) {
            Log::Error("[SkeletonData::Load] No skeleton at {0}", std::string(resourcePath));
            return nullptr;
        }
        std::string name(resourcePath);
        // The last path segment serves as the provisional name: "skeletons/creature" gives
        // "creature". ParseInto replaces it if the file names itself.
        if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
        return ParseText(*text, name);
    });
}

std::shared_ptr<SkeletonData> SkeletonData::ParseText(std::string_view text, std::string name) {
    // The null argument is the unused parser callback, and false turns exceptions off: bad syntax
    // then yields a discarded value, which is tested next, instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("[SkeletonData::Parse] {0} is not valid JSON", name);
        return nullptr;
    }
    return Parse(j, std::move(name));
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(const json& j, std::string name) {
    auto data = std::make_shared<SkeletonData>();
    data->_name = std::move(name);
    std::string error;
    // ParseInto leaves a message whenever it returns false, so an empty error below can only mean
    // that the first test failed and ParseInto did not run. The half-filled object is dropped on
    // failure and never reaches the caller.
    if (!j.is_object() || !data->ParseInto(j, error)) {
        if (error.empty()) error = "the file is not a JSON object";
        Log::Error("[SkeletonData::Parse] {0}: {1}", data->_name, error);
        return nullptr;
    }
    return data;
}

// Linear search that is also used while _bones is still growing, so during parsing it sees just
// the bones read so far. The parent check and the duplicate check in ParseInto depend on that.
// Returns -1 when nothing matches.
int SkeletonData::BoneIndex(const std::string& name) const {
    for (auto& b : _bones)
        if (b.name == name) return b.index;
    return -1;
}

int SkeletonData::SlotIndex(const std::string& name) const {
    for (auto& s : _slots)
        if (s.name == name) return s.index;
    return -1;
}

// Fills the lists in an order that later steps rely on: slots look up bones, attachments look up
// slots and bones, and animations look up bones, slots, attachments and events. Moving a section
// ahead of one it refers to would make valid names look unknown.
bool SkeletonData::ParseInto(const json& j, std::string& error) {
    Reader r{error, "skeleton"};
    // The header block is optional, and one that is not an object is skipped without an error.
    if (auto it = j.find("skeleton"); it != j.end() && it->is_object()) {
        _atlas = r.Text(*it, "atlas");
        if (std::string n = r.Text(*it, "name"); !n.empty()) _name = n;
    }

    auto bones = j.find("bones");
    if (bones == j.end() || !bones->is_array() || bones->empty()) return r.Fail("'bones' must list at least a root");
    for (const json& b : *bones) {
        // Until the name is known, messages identify a bone by its zero-based position in the
        // list.
        r.where = "bone " + std::to_string(_bones.size());
        if (!b.is_object()) return r.Fail("not an object");
        BoneData bone;
        bone.name = r.Text(b, "name");
        if (bone.name.empty()) return r.Fail("needs a name");
        r.where = "bone '" + bone.name + "'";
        if (BoneIndex(bone.name) >= 0) return r.Fail("is defined twice");
        bone.index = static_cast<int>(_bones.size());
        // The bone itself is not in _bones yet, so a parent can only be an earlier entry. This
        // rules out cycles and keeps each parent index below its child's, so a single forward pass
        // can visit parents before children. It also forces the first bone to be the one root.
        std::string parent = r.Text(b, "parent");
        if (!parent.empty()) {
            bone.parent = BoneIndex(parent);
            if (bone.parent < 0) return r.Fail("parent '" + parent + "' must be listed before it");
        } else if (!_bones.empty()) {
            return r.Fail("only the first bone may be without a parent");
        }
        bone.x = r.Number(b, "x", 0);
        bone.y = r.Number(b, "y", 0);
        bone.rotation = r.Number(b, "rotation", 0);
        // Scales default to 1 and the other placement values to 0, so a bone that gives only a
        // name and a parent sits exactly on its parent.
        bone.scaleX = r.Number(b, "scaleX", 1);
        bone.scaleY = r.Number(b, "scaleY", 1);
        bone.length = r.Number(b, "length", 0);
        _bones.push_back(bone);
    }

    if (auto slots = j.find("slots"); slots != j.end()) {
        if (!slots->is_array()) return r.Fail("'slots' must be a list");
        for (const json& s : *slots) {
            r.where = "slot " + std::to_string(_slots.size());
            if (!s.is_object()) return r.Fail("not an object");
            SlotData slot;
            slot.name = r.Text(s, "name");
            if (slot.name.empty()) return r.Fail("needs a name");
            r.where = "slot '" + slot.name + "'";
            if (SlotIndex(slot.name) >= 0) return r.Fail("is defined twice");
            slot.index = static_cast<int>(_slots.size());
            std::string bone = r.Text(s, "bone");
            // A slot without a bone looks up the empty name. No bone can have that name, as empty
            // ones were refused above, so the slot is rejected as naming an unknown bone.
            slot.bone = BoneIndex(bone);
            if (slot.bone < 0) return r.Fail("unknown bone '" + bone + "'");
            slot.color = r.ColorOf(s, "color", Color::White());
            // Stored unchecked for now, because attachments have not been read; the loop after the
            // attachments section verifies it.
            slot.attachment = r.Text(s, "attachment");
            _slots.push_back(slot);
        }
    }

    if (auto atts = j.find("attachments"); atts != j.end()) {
        if (!atts->is_object()) return r.Fail("'attachments' must map slot names to attachments");
        // items() walks a JSON object in the library's sorted key order, not in file order.
        // Attachment indices therefore follow the sorted names, whereas bones and slots are arrays
        // and keep the order in which they were written.
        for (auto& [slotName, list] : atts->items()) {
            r.where = "attachments of '" + slotName + "'";
            int slot = SlotIndex(slotName);
            if (slot < 0) return r.Fail("unknown slot");
            if (!list.is_object()) return r.Fail("must map names to attachments");
            for (auto& [attName, a] : list.items()) {
                r.where = "attachment '" + slotName + "/" + attName + "'";
                if (!a.is_object()) return r.Fail("not an object");
                AttachmentData att;
                att.name = attName;
                att.slot = slot;
                // Equals the position the attachment will take in _attachments when it is pushed
                // at the end of this iteration. FindAttachment uses the number as a direct
                // subscript, so nothing may be pushed in between.
                att.index = static_cast<int>(_attachments.size());
                std::string type = r.Text(a, "type", "region");
                if (type == "mesh")
                    att.type = AttachmentType::Mesh;
                else if (type != "region")
                    return r.Fail("type must be \"region\" or \"mesh\"");
                att.region = r.Text(a, "region", attName);
                att.x = r.Number(a, "x", 0);
                att.y = r.Number(a, "y", 0);
                att.rotation = r.Number(a, "rotation", 0);
                att.scaleX = r.Number(a, "scaleX", 1);
                att.scaleY = r.Number(a, "scaleY", 1);
                att.width = r.Number(a, "width", 1);
                att.height = r.Number(a, "height", 1);
                att.pivot = r.Pair(a, "pivot", {0.5f, 0.5f});
                att.color = r.ColorOf(a, "color", Color::White());
                if (att.type == AttachmentType::Mesh) {
                    auto uvs = a.find("uvs");
                    // The list is flat, x and y alternating: six numbers describe three vertices,
                    // the least that can form a triangle. The even count also keeps the i + 1
                    // access below within bounds.
                    if (uvs == a.end() || !uvs->is_array() || uvs->size() % 2 != 0 || uvs->size() < 6)
                        return r.Fail("'uvs' must hold x, y pairs of at least three vertices");
                    for (size_t i = 0; i < uvs->size(); i += 2) {
                        if (!(*uvs)[i].is_number() || !(*uvs)[i + 1].is_number())
                            return r.Fail("'uvs' must be numbers");
                        att.uvs.push_back({(*uvs)[i].get<float>(), (*uvs)[i + 1].get<float>()});
                    }
                    // The number of uv pairs sets the vertex count. Positions, weights and
                    // triangle indices are all checked against it.
                    size_t n = att.uvs.size();
                    // Optional: without the key, att.vertices stays empty. When present it must
                    // match the uvs one to one, so 3 uvs need exactly 6 numbers.
                    if (auto v = a.find("vertices"); v != a.end()) {
                        if (!v->is_array() || v->size() != n * 2) return r.Fail("'vertices' must hold one x, y per uv");
                        for (size_t i = 0; i < v->size(); i += 2) {
                            if (!(*v)[i].is_number() || !(*v)[i + 1].is_number())
                                return r.Fail("'vertices' must be numbers");
                            att.vertices.push_back({(*v)[i].get<float>(), (*v)[i + 1].get<float>()});
                        }
                    }
                    if (auto w = a.find("weights"); w != a.end()) {
                        if (!w->is_array() || w->size() != n) return r.Fail("'weights' must hold one list per vertex");
                        for (const json& vw : *w) {
                            if (!vw.is_object() || vw.empty()) return r.Fail("each vertex weighs at least one bone");
                            std::vector<std::pair<int, float>> inf;
                            // Weights are scaled to add up to 1, so a file may use any
                            // proportions: 1 and 3 total 4 and become 0.25 and 0.75. The total has
                            // to be positive, as it is the divisor.
                            float total = 0;
                            for (auto& [boneName, weight] : vw.items()) {
                                int bone = BoneIndex(boneName);
                                if (bone < 0) return r.Fail("weights name unknown bone '" + boneName + "'");
                                if (!weight.is_number() || weight.get<float>() < 0)
                                    return r.Fail("a weight must be a number of 0 or more");
                                inf.push_back({bone, weight.get<float>()});
                                total += weight.get<float>();
                            }
                            if (total <= 0) return r.Fail("a vertex's weights must not all be 0");
                            for (auto& p : inf)
                                p.second /= total;
                            att.weights.push_back(std::move(inf));
                        }
                    }
                    auto tris = a.find("triangles");
                    if (tris == a.end() || !tris->is_array() || tris->empty() || tris->size() % 3 != 0)
                        return r.Fail("'triangles' must hold vertex index triples");
                    for (const json& t : *tris) {
                        // The parser marks only non-negative integers as unsigned, so -1 and 1.0
                        // are both refused. With n = 3 the valid indices are 0 to 2; code that
                        // draws the mesh can then index its vertices without a further check.
                        if (!t.is_number_unsigned() || t.get<size_t>() >= n)
                            return r.Fail("a triangle names a vertex that does not exist");
                        att.triangles.push_back(t.get<uint32_t>());
                    }
                }
                for (const auto& sd : _slots)
                    if (sd.name == slotName) {
                        // The outer list grows only as far as the highest slot that has an
                        // attachment, so it can be shorter than _slots; FindAttachment allows for
                        // that. Entries hold an index, not a pointer, because _attachments may
                        // reallocate as it grows.
                        if (_slotAttachments.size() <= static_cast<size_t>(sd.index))
                            _slotAttachments.resize(static_cast<size_t>(sd.index) + 1);
                        _slotAttachments[static_cast<size_t>(sd.index)].emplace_back(attName, att.index);
                        break;
                    }
                _attachments.push_back(std::move(att));
            }
        }
    }
    // Has to wait until every attachment is registered. It also runs when the file has no
    // attachments section, in which case a slot that names a setup attachment is an error.
    for (auto& s : _slots) {
        r.where = "slot '" + s.name + "'";
        if (!s.attachment.empty() && !FindAttachment(s.index, s.attachment))
            return r.Fail("setup attachment '" + s.attachment + "' is not among its attachments");
    }

    if (auto events = j.find("events"); events != j.end()) {
        if (!events->is_object()) return r.Fail("'events' must map names to defaults");
        for (auto& [eventName, e] : events->items()) {
            r.where = "event '" + eventName + "'";
            if (!e.is_object()) return r.Fail("not an object");
            EventData ev;
            ev.name = eventName;
            // Number reads a float and the cast drops the fraction, so 2.7 is stored as 2.
            ev.intValue = static_cast<int>(r.Number(e, "int", 0));
            ev.floatValue = r.Number(e, "float", 0);
            ev.stringValue = r.Text(e, "string");
            _events.push_back(std::move(ev));
        }
    }

    // Comes last because animation keys are resolved against the finished lists. An event key in
    // particular stores a position in _events, which must not change afterwards.
    if (auto anims = j.find("animations"); anims != j.end()) {
        if (!anims->is_object()) return r.Fail("'animations' must map names to animations");
        for (auto& [animName, a] : anims->items()) {
            Animation anim;
            if (!ParseAnimation(animName, a, anim, error)) return false;
            _animations.push_back(std::move(anim));
        }
    }
    // A malformed number, text or colour did not stop the parse where it was found; this is where
    // it turns into a failure.
    return error.empty();
}

// Fills anim from one entry of the animations object and appends nothing to the skeleton itself;
// ParseInto stores the result only on success. Names become bone, slot and event indices, while
// attachment keys keep the name after checking that it exists in that slot.
bool SkeletonData::ParseAnimation(const std::string& name, const json& a, Animation& anim, std::string& error) {
    Reader r{error, "animation '" + name + "'"};
    if (!a.is_object()) return r.Fail("not an object");
    anim.name = name;
    if (auto bones = a.find("bones"); bones != a.end()) {
        if (!bones->is_object()) return r.Fail("'bones' must map bone names to timelines");
        for (auto& [boneName, timelines] : bones->items()) {
            r.where = "animation '" + name + "', bone '" + boneName + "'";
            int bone = BoneIndex(boneName);
            if (bone < 0) return r.Fail("unknown bone");
            if (!timelines.is_object()) return r.Fail("must map timeline kinds to keys");
            for (auto& [kind, keys] : timelines.items()) {
                BoneTimeline t;
                t.bone = bone;
                if (kind == "rotate")
                    t.kind = BoneTimeline::Kind::Rotate;
                else if (kind == "translate")
                    t.kind = BoneTimeline::Kind::Translate;
                else if (kind == "scale")
                    t.kind = BoneTimeline::Kind::Scale;
                else
                    return r.Fail("unknown timeline '" + kind + "' (rotate, translate, scale)");
                if (!keys.is_array() || keys.empty()) return r.Fail("'" + kind + "' needs a list of keys");
                // A missing component must leave the pose alone, which means 1 for a scale and 0
                // for an offset: {"x": 2} gives (2, 1) on a scale timeline and (2, 0) on a
                // translate one.
                float fallback = t.kind == BoneTimeline::Kind::Scale ? 1.0f : 0.0f;
                for (const json& k : keys) {
                    if (!k.is_object()) return r.Fail("a key is not an object");
                    BoneKey key;
                    key.time = r.Number(k, "time", 0);
                    // Rotation has a single value, so it goes into a, and b keeps its default.
                    if (t.kind == BoneTimeline::Kind::Rotate) {
                        key.a = r.Number(k, "angle", 0);
                    } else {
                        key.a = r.Number(k, "x", fallback);
                        key.b = r.Number(k, "y", fallback);
                    }
                    key.curve = r.CurveOf(k);
                    t.keys.push_back(key);
                }
                if (!CheckTimes(r, t.keys)) return false;
                anim.bones.push_back(std::move(t));
            }
        }
    }
    if (auto slots = a.find("slots"); slots != a.end()) {
        if (!slots->is_object()) return r.Fail("'slots' must map slot names to timelines");
        for (auto& [slotName, timelines] : slots->items()) {
            r.where = "animation '" + name + "', slot '" + slotName + "'";
            int slot = SlotIndex(slotName);
            if (slot < 0) return r.Fail("unknown slot");
            if (!timelines.is_object()) return r.Fail("must map timeline kinds to keys");
            for (auto& [kind, keys] : timelines.items()) {
                if (!keys.is_array() || keys.empty()) return r.Fail("'" + kind + "' needs a list of keys");
                if (kind == "color") {
                    ColorTimeline t;
                    t.slot = slot;
                    for (const json& k : keys) {
                        if (!k.is_object()) return r.Fail("a key is not an object");
                        // Inside braces the arguments are evaluated from left to right, so if
                        // several values of a key are malformed, the time is reported first.
                        t.keys.push_back({r.Number(k, "time", 0), r.ColorOf(k, "color", Color::White()), r.CurveOf(k)});
                    }
                    if (!CheckTimes(r, t.keys)) return false;
                    anim.colors.push_back(std::move(t));
                } else if (kind == "attachment") {
                    AttachmentTimeline t;
                    t.slot = slot;
                    for (const json& k : keys) {
                        if (!k.is_object()) return r.Fail("a key is not an object");
                        AttachmentKey key{r.Number(k, "time", 0), r.Text(k, "name")};
                        // A key with an empty or missing name refers to no attachment, so there is
                        // nothing to look up. Any other name must belong to this same slot; an
                        // attachment registered under another slot does not count.
                        if (!key.name.empty() && !FindAttachment(slot, key.name))
                            return r.Fail("unknown attachment '" + key.name + "'");
                        t.keys.push_back(std::move(key));
                    }
                    if (!CheckTimes(r, t.keys)) return false;
                    anim.attachments.push_back(std::move(t));
                } else {
                    return r.Fail("unknown timeline '" + kind + "' (color, attachment)");
                }
            }
        }
    }
    if (auto events = a.find("events"); events != a.end()) {
        r.where = "animation '" + name + "', events";
        if (!events->is_array()) return r.Fail("must be a list of keys");
        for (const json& k : *events) {
            if (!k.is_object()) return r.Fail("a key is not an object");
            std::string evName = r.Text(k, "name");
            const EventData* ev = FindEvent(evName);
            if (!ev) return r.Fail("unknown event '" + evName + "'");
            SkeletonEventKey key;
            key.time = r.Number(k, "time", 0);
            // FindEvent returns a pointer into the contiguous _events storage, so subtracting its
            // start gives the event's index.
            key.event = static_cast<int>(ev - _events.data());
            // Each key may override the event's defaults one by one: if the event has int 5, a key
            // without "int" carries 5 and a key with "int": 8 carries 8.
            key.intValue = static_cast<int>(r.Number(k, "int", static_cast<float>(ev->intValue)));
            key.floatValue = r.Number(k, "float", ev->floatValue);
            key.stringValue = r.Text(k, "string", ev->stringValue);
            anim.events.push_back(std::move(key));
        }
        if (!CheckTimes(r, anim.events)) return false;
    }
    // Restores the general location, so that a bad duration is not blamed on the last bone, slot
    // or event list read.
    r.where = "animation '" + name + "'";
    // A written duration can lengthen the animation but not cut off keys. With the last key at
    // 1.2, a duration of 2 gives 2 and a duration of 1 still gives 1.2. The timelines must already
    // be filled in.
    anim.duration = std::max(anim.LastKeyTime(), r.Number(a, "duration", 0));
    return error.empty();
}

// Returns a pointer into the object's own vector, so the caller must keep the SkeletonData alive
// while using it. The same holds for the other Find methods.
const BoneData* SkeletonData::FindBone(std::string_view name) const {
    for (auto& b : _bones)
        if (b.name == name) return &b;
    return nullptr;
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
    for (auto& s : _slots)
        if (s.name == name) return &s;
    return nullptr;
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
    for (auto& e : _events)
        if (e.name == name) return &e;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (auto& a : _animations)
        if (a.name == name) return &a;
    return nullptr;
}

float SkeletonData::AnimationDuration(std::string_view name) const {
    const Animation* a = FindAnimation(name);
    return a ? a->duration : 0.0f;
}

// Both range checks are needed. If only slot 1 of five has attachments, _slotAttachments has two
// entries, so slot 3 passes the first test and is stopped by the second. Comparing within one
// slot's short list lets different slots reuse an attachment name.
const AttachmentData* SkeletonData::FindAttachment(int slot, std::string_view name) const {
    if (slot < 0 || slot >= static_cast<int>(_slots.size())) return nullptr;
    if (static_cast<size_t>(slot) >= _slotAttachments.size()) return nullptr;
    for (const auto& [attName, index] : _slotAttachments[static_cast<size_t>(slot)])
        if (attName == name) return &_attachments[static_cast<size_t>(index)];
    return nullptr;
}

} // namespace lw
