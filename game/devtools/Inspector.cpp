/*
 * Draws the inspector panel anew on each call from live engine state, keeping only the selection
 * and a ring of frame times between calls. Draw lays out the sections in order: timings, light
 * map, scene tree, then the selected object. The tree sets the selection that DrawSelected reads
 * later in the same pass, so a click shows at once. Component fields go through FieldEditor, which
 * turns each reflected field into a widget bound to the field's own memory.
 */
#include "game/devtools/Inspector.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/dev/DevOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "game/world/LightMapPasses.h"

namespace lw {

namespace {
// Shows a component's reflected fields as ImGui widgets that write straight into the fields.
class FieldEditor final : public Reflector {
public:
    bool IsReading() const override { return false; }
    void Visit(const char* name, bool& v) override { ImGui::Checkbox(Label(name), &v); }
    void Visit(const char* name, int& v) override { ImGui::DragInt(Label(name), &v); }
    // DragInt edits a 32-bit int, so the 64-bit field needs DragScalar with an explicit type.
    void Visit(const char* name, int64_t& v) override {
        ImGui::DragScalar(Label(name), ImGuiDataType_S64, &v);
    }
    void Visit(const char* name, float& v) override { ImGui::DragFloat(Label(name), &v, 0.01f); }
    void Visit(const char* name, double& v) override { ImGui::DragScalar(Label(name), ImGuiDataType_Double, &v, 0.01f); }
    void Visit(const char* name, std::string& v) override { ImGui::InputText(Label(name), &v); }
    void Visit(const char* name, Vec2& v) override { ImGui::DragFloat2(Label(name), &v.x, 0.01f); }
    // ImGui reads and writes three floats starting at x, so the vector's members must lie next to
    // each other in memory. The other vector and color overloads rely on the same layout.
    void Visit(const char* name, Vec3& v) override { ImGui::DragFloat3(Label(name), &v.x, 0.01f); }
    void Visit(const char* name, Vec4& v) override { ImGui::DragFloat4(Label(name), &v.x, 0.01f); }
    void Visit(const char* name, Color& v) override { ImGui::ColorEdit4(Label(name), &v.r); }
    void VisitEnum(const char* name, int& v, std::span<const EnumEntry> names) override {
        // Without a name table there is nothing to list, so the raw number is edited instead.
        if (names.empty()) {
            ImGui::DragInt(Label(name), &v);
            return;
        }
        // A value that matches no entry shows as "?" and stays unchanged until an entry is picked.
        const char* current = "?";
        for (auto& e : names)
            if (e.value == v) current = e.name;
        if (ImGui::BeginCombo(Label(name), current)) {
            for (auto& e : names)
                if (ImGui::Selectable(e.name, e.value == v)) v = e.value;
            ImGui::EndCombo();
        }
    }
    // References are shown by the target's name as plain text and cannot be edited here.
    void VisitRef(const char* name, RefBase& ref) override {
        Object* o = ref.TargetObject();
        ImGui::Text("%s: %s", Label(name), o ? o->Name().c_str() : "(none)");
    }
    bool BeginRecord(const char* name) override {
        bool open = ImGui::TreeNode(Label(name));
        return open;
    }
    // TreePop must match a node that was open, so this may be called only after BeginRecord
    // returned true.
    void EndRecord() override { ImGui::TreePop(); }
    size_t BeginArray(const char* name, size_t currentSize) override {
        std::string label = std::string(Label(name)) + " [" + std::to_string(currentSize) + "]";
        bool open = ImGui::TreeNode(label.c_str());
        // EndArray has no argument telling it whether the node was open, so the answer is stacked
        // here; a stack is needed because arrays can nest. A closed node reports size 0, so its
        // elements are not asked for.
        _open.push_back(open);
        return open ? currentSize : 0;
    }
    void BeginElement(size_t index) override {
        // Elements of one array can have fields with equal names; the index in the ID stack keeps
        // their widgets apart.
        ImGui::PushID(static_cast<int>(index));
        _element.push_back(index);
    }
    void EndElement() override {
        _element.pop_back();
        ImGui::PopID();
    }
    void EndArray() override {
        if (_open.back()) ImGui::TreePop();
        _open.pop_back();
    }

private:
    // An unnamed field takes the index of the innermost array element, such as "2", or "?" outside
    // an array. That text lives in _label, so the pointer holds only until the next unnamed field
    // is labelled.
    const char* Label(const char* name) {
        if (name) return name;
        _label = _element.empty() ? "?" : std::to_string(_element.back());
        return _label.c_str();
    }
    std::vector<bool> _open;
    std::vector<size_t> _element;
    std::string _label;
};

void Thumbnail(const char* name, const Texture* t) {
    // The group makes name, image and size one item, so a following SameLine places the next
    // thumbnail beside the whole block.
    ImGui::BeginGroup();
    ImGui::TextUnformatted(name);
    if (t && t->Handle()) {
        // The width is fixed and the height follows the aspect ratio: a 1920x1080 texture is drawn
        // 118 by about 66. The width test avoids a division by zero.
        float w = 118, h = t->Width() > 0 ? w * static_cast<float>(t->Height()) / static_cast<float>(t->Width()) : 84;
        // GL textures start at the bottom row.
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t->Handle())), {w, h}, {0, 1}, {1, 0});
        ImGui::TextDisabled("%dx%d", t->Width(), t->Height());
    } else {
        ImGui::TextDisabled("(not drawn)");
    }
    ImGui::EndGroup();
}
} // namespace

Inspector::Inspector() {
    // The callback holds this, so the panel must be removed before the object goes, which the
    // destructor does.
    _panel = DevOverlay::AddPanel("Inspector", DevOverlay::PanelKind::Inspector, [this] { Draw(); });
}

Inspector::~Inspector() { DevOverlay::RemovePanel(_panel); }

void Inspector::Draw() {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The pivot {1, 0} anchors the window's top right corner, 8 pixels in from the display's edge.
    // FirstUseEver leaves a window alone once the user has moved or resized it.
    ImGui::SetNextWindowPos({size.x - 8, 8}, ImGuiCond_FirstUseEver, {1, 0});
    // On an 800 pixel wide display the width is 360; from about 934 pixels on it stays at 420.
    ImGui::SetNextWindowSize({std::min(420.0f, size.x * 0.45f), size.y - 16}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector (F1)");
    DrawTimings();
    DrawLightMap();
    if (ImGui::CollapsingHeader("Scenes", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::BeginChild("tree", {0, std::max(100.0f, size.y * 0.22f)}, true);
        for (Scene* scene : Engine::Get().Scenes().LoadedScenes()) {
            // ImGuiCond_Once applies the default a single time, so a scene the user folds or
            // unfolds afterwards keeps that state.
            ImGui::SetNextItemOpen(scene == Engine::Get().Scenes().ActiveScene(), ImGuiCond_Once);
            if (ImGui::TreeNode(scene, "%s", scene->Name().c_str())) {
                for (Object* o : scene->RootObjects()) DrawTree(*o);
                ImGui::TreePop();
            }
        }
        ImGui::EndChild();
    }
    DrawSelected();
    ImGui::End();
}

void Inspector::DrawTimings() {
    Engine& engine = Engine::Get();
    const FrameTimings& t = engine.LastFrameTimings();
    // The ring holds the last 120 samples and overwrites the oldest. It advances only when the
    // panel is drawn, so frames passed without drawing are absent from the average.
    _frameMs[_sample++ % _frameMs.size()] = static_cast<float>(t.total * 1000);
    int drawCalls = 0;
    if (RenderSystem* r = engine.FindSystem<RenderSystem>()) drawCalls = r->LastFrameStats().drawCalls;
    ImGui::Text("frame %.2f ms  physics %.2f  render %.2f  draw calls %d", t.total * 1000, t.physics * 1000,
                t.render * 1000, drawCalls);
    // Until the ring is full only the filled slots count; otherwise the initial zeros would pull
    // the average down.
    const size_t n = std::min(_sample, _frameMs.size());
    float sum = 0, worst = 0;
    for (size_t i = 0; i < n; ++i) sum += _frameMs[i], worst = std::max(worst, _frameMs[i]);
    ImGui::TextDisabled("last %zu frames: %.2f ms on average, %.2f at worst", n, n ? sum / static_cast<float>(n) : 0.0f,
                        worst);
    float scale = Time::TimeScale();
    if (ImGui::SliderFloat("time scale", &scale, 0, 3, "%.2f")) Time::SetTimeScale(scale);
    for (float preset : {0.0f, 0.25f, 1.0f, 3.0f}) {
        ImGui::SameLine();
        ImGui::PushID(static_cast<int>(preset * 100));
        // The presets read "stop", "0.25", "1.00" and "3.00", cut from text such as "0.250000".
        // The temporary string lives until the call ends, so passing its c_str() works.
        if (ImGui::SmallButton(preset == 0 ? "stop" : std::to_string(preset).substr(0, 4).c_str())) Time::SetTimeScale(preset);
        ImGui::PopID();
    }
}

void Inspector::DrawTree(Object& object) {
    Transform& t = object.GetTransform();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    // A leaf has no arrow but still counts as open, so it passes the early return below and needs
    // its TreePop like the others.
    if (t.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (_selected.Get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
    if (!object.ActiveInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.Name().c_str());
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    // This asks about the last item drawn, so it must stay after the node and before the children.
    // With OpenOnArrow, a click on the name selects without unfolding.
    if (ImGui::IsItemClicked()) _selected = object.Weak();
    if (!open) return;
    for (Transform* child : t.Children()) DrawTree(child->GetObject());
    ImGui::TreePop();
}

void Inspector::DrawSelected() {
    // Nothing picked yet: the guide, what a developer looks at first in a level.
    if (!_selected.Get())
        if (Object* guide = Engine::Get().FindWithTag("Guide")) _selected = guide->Weak();
    Object* o = _selected.Get();
    if (!o || !ImGui::CollapsingHeader("Object", ImGuiTreeNodeFlags_DefaultOpen)) return;
    bool active = o->ActiveSelf();
    // Changes go through SetActive, SetLocalPosition and SetEnabled on local copies, and only when
    // a widget reports an edit.
    if (ImGui::Checkbox(o->Name().c_str(), &active)) o->SetActive(active);
    ImGui::SameLine();
    ImGui::TextDisabled("tag %s, layer %d", o->Tag().c_str(), o->Layer());
    Transform& t = o->GetTransform();
    Vec3 p = t.LocalPosition();
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.SetLocalPosition(p);
    for (const auto& c : o->Components()) {
        // The component's address separates the widgets, since each checkbox has the same hidden
        // label "##on" and two components may share a type name.
        ImGui::PushID(c.get());
        bool enabled = c->Enabled();
        if (ImGui::Checkbox("##on", &enabled)) c->SetEnabled(enabled);
        ImGui::SameLine();
        if (ImGui::TreeNodeEx(c->TypeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
            FieldEditor editor;
            c->Reflect(editor);
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
}

void Inspector::DrawLightMap() {
    if (!ImGui::CollapsingHeader("Light map passes", ImGuiTreeNodeFlags_DefaultOpen)) return;
    Engine& engine = Engine::Get();
    const Texture* silhouette = nullptr;
    const Texture* lights = nullptr;
    // A scene without this component leaves the pointer null, and Thumbnail then prints "(not
    // drawn)" in its place.
    if (auto* s = engine.FindObjectOfType<CaptureLevelSilhouette>()) silhouette = s->Texture().get();
    if (auto* l = engine.FindObjectOfType<CreateMeshLightmap>()) lights = l->Texture().get();
    auto ambient = Shader::GetGlobalTexture("_Ambient");
    Thumbnail("silhouette", silhouette);
    ImGui::SameLine();
    Thumbnail("lights", lights);
    ImGui::SameLine();
    Thumbnail("ambient glow", ambient.get());
}

} // namespace lw
