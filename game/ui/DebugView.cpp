/*
 * Draws the debug window through a DevOverlay panel that exists while the component is enabled;
 * each button press raises an event for the mediator.
 */
#include "game/ui/DebugView.h"

#include <imgui.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/dev/DevOverlay.h"

namespace lw {

LW_REGISTER_COMPONENT(DebugView);

void DebugView::OnEnable() {
    // A zero _panel means none is registered, so a repeated enable adds no second window.
    if (!_panel) _panel = DevOverlay::AddPanel("Debug", DevOverlay::PanelKind::Always, [this] { Draw(); });
}

void DebugView::OnDisable() {
    DevOverlay::RemovePanel(_panel);
    _panel = 0;
}

void DebugView::Draw() {
    ImGui::SetNextWindowPos({20, 20}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    if (ImGui::Button("Unlock all levels", {220, 0})) OnUnlockAll();
    if (ImGui::Button("Speed x3", {220, 0})) OnSpeed();
    // The red applies to the delete button alone; each push needs its matching pop.
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.6f, 0.15f, 0.12f, 1));
    if (ImGui::Button("Delete all data and quit", {220, 0})) OnReset();
    ImGui::PopStyleColor();
    ImGui::End();
}

} // namespace lw
