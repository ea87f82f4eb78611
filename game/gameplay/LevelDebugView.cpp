/*
 * Draws the level figures in an ImGui window and refreshes them from a routine. Show registers the
 * draw callback, and Hide and OnDisable remove it. Starting to track finds the level's light and
 * launches the label routine, which rewrites the three label strings that Draw prints on its own
 * schedule. The routine ends when tracking stops or the light's object is gone.
 */
#include "game/gameplay/LevelDebugView.h"

#include <SDL.h>
#include <imgui.h>

#include <cfenv>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "engine/dev/DevOverlay.h"
#include "engine/render/Camera.h"
#include "game/devtools/DeveloperMode.h"
#include "game/world/LightController.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelDebugView);

void LevelDebugView::Reflect(Reflector& r) {
    r.Field("content", content);
    r.Field("levelContent", levelContent);
}

// The width of five counts the point and the decimal, so 83.4 gives "083.4" and longer values such
// as 1234.5 simply grow.
std::string LevelDebugView::FormatSeconds(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%05.1f", seconds);
    return buf;
}

std::string LevelDebugView::FormatPosition(Vec2 p) {
    // nearbyint rounds in the current mode, which is to nearest with halves to even.
    const int saved = std::fegetround();
    // The rounding mode is shared by the whole thread, so the caller's mode is put back below.
    std::fesetround(FE_TONEAREST);
    char buf[64];
    // Adding 0.0 turns a negative zero into a plain one: -0.3 prints as "0", not "-0". Halves go
    // to even, so 2.5 gives 2 and -3.5 gives -4.
    std::snprintf(buf, sizeof buf, "Pos: %.0f, %.0f", std::nearbyint(p.x) + 0.0, std::nearbyint(p.y) + 0.0);
    std::fesetround(saved);
    return buf;
}

void LevelDebugView::Update() {
    if (!DeveloperMode::enabled) return;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    bool down = keys && keys[SDL_SCANCODE_F2];
    // Compares with the last frame's key state, so holding F2 raises the event once.
    if (down && !_f2) onToggle.Raise();
    _f2 = down;
}

void LevelDebugView::OnDisable() {
    // The registered callback captures this view, so it must not stay behind once the view is
    // disabled.
    DevOverlay::RemovePanel(_panel);
    _panel = 0;
}

void LevelDebugView::Show() {
    if (Object* c = content.Get()) c->SetActive(true);
    // A non-zero id means the panel is already registered; a repeated Show must not add a second
    // one.
    if (!_panel) _panel = DevOverlay::AddPanel("Level debug", DevOverlay::PanelKind::Always, [this] { Draw(); });
    UIScreenView::Show();
}

void LevelDebugView::Hide() {
    if (Object* c = content.Get()) c->SetActive(false);
    DevOverlay::RemovePanel(_panel);
    _panel = 0;
    UIScreenView::Hide();
}

void LevelDebugView::StartTrackingLevel() {
    if (Object* l = levelContent.Get()) l->SetActive(true);
    _updateLabels = true;
    _levelStartTime = std::chrono::system_clock::now();
    _lightController = Engine::Get().FindObjectOfType<LightController>();
    // The weak handle tells whether the raw light pointer may still be used.
    _lightObject = _lightController ? _lightController->GetObject().Weak() : WeakPtr<Object>{};
    StartRoutine(LabelRoutine());
}

void LevelDebugView::StopTrackingLevel() {
    if (Object* l = levelContent.Get()) l->SetActive(false);
    _updateLabels = false;
    _lightController = nullptr;
    _lightObject.Reset();
}

void LevelDebugView::UpdateLabels() {
    double played = std::chrono::duration<double>(std::chrono::system_clock::now() - _levelStartTime).count();
    timeLabel = "Time: " + FormatSeconds(played);
    const float deduction = _lightController->lightDeduction;
    // Light left divided by the drain rate: 6 at a rate of 0.5 shows "012.0". A rate of zero shows
    // zero instead of dividing by it.
    lightTimeLabel = "Light: " + FormatSeconds(deduction > 0 ? _lightController->lightValue() / deduction : 0);
    if (Camera* cam = Camera::Main()) {
        Vec3 p = cam->GetObject().GetTransform().Position();
        posLabel = FormatPosition({p.x, p.y});
    }
}

Routine LevelDebugView::LabelRoutine() {
    // Checked before each update, because UpdateLabels uses the light pointer without a test of
    // its own.
    while (_updateLabels && _lightObject.Get()) {
        UpdateLabels();
        co_await WaitSeconds(LABEL_INTERVAL);
    }
}

void LevelDebugView::Draw() {
    Object* c = content.Get();
    if (c && !c->ActiveInHierarchy()) return;
    ImGui::SetNextWindowPos({20, 200}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Level debug (F2)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    Object* l = levelContent.Get();
    // With levelContent assigned, its own active flag decides; otherwise the tracking flag does.
    if (l ? l->ActiveSelf() : _updateLabels) {
        ImGui::TextUnformatted(timeLabel.c_str());
        ImGui::TextUnformatted(lightTimeLabel.c_str());
        ImGui::TextUnformatted(posLabel.c_str());
        if (ImGui::Button("Finish level")) OnFinishLevel();
    } else {
        ImGui::TextDisabled("no level running");
    }
    ImGui::End();
}

} // namespace lw
