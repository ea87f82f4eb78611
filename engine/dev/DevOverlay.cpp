/*
 * Runs Dear ImGui on the game's window and draws registered panels with it. Start builds the
 * context and both backends, and until it succeeds HandleEvent, Drawing and Draw do nothing.
 * Panels, the visibility flag and the started flag share one static state, so panels can be
 * registered before Start and survive Shutdown. In a frame, events pass through HandleEvent before
 * Draw runs the panels' functions.
 */
#include "engine/dev/DevOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"

namespace lw {

namespace {
struct Panel {
    int id;
    std::string name;
    DevOverlay::PanelKind kind;
    std::function<void()> draw;
};
struct OverlayState {
    bool started = false;
    bool inspectorVisible = true;
    int nextId = 0;
    std::vector<Panel> panels;
};
// A function-local static is built on first use, so it is ready even for a caller running during
// static initialisation.
OverlayState& State() {
    static OverlayState s;
    return s;
}
} // namespace

bool DevOverlay::Start() {
    OverlayState& s = State();
    // A second Start is a successful no-op; a failed one leaves started false, so it can be tried
    // again.
    if (s.started) return true;
    Window* window = Window::Current();
    if (!window || !window->IsOpen()) {
        Log::Warning("[DevOverlay] No window: the developer panels are off");
        return false;
    }
    // ImGui's GL backend speaks desktop GL here; a GLES-only context goes without the panels.
    if (window->IsGles()) {
        Log::Warning("[DevOverlay] The GL context is GLES: the developer panels are off");
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini next to wherever the game was started.
    io.IniFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Alpha = 0.94f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window->Native(), window->Context()) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("[DevOverlay] ImGui could not start over the GL context");
        ImGui::DestroyContext();
        return false;
    }
    s.started = true;
    Log::Info("[DevOverlay] Developer panels on (F1 shows and hides the inspector)");
    return true;
}

void DevOverlay::Shutdown() {
    OverlayState& s = State();
    if (!s.started) return;
    // The backends go before the context, because they keep their data in it.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    s.started = false;
}

bool DevOverlay::Started() { return State().started; }

int DevOverlay::AddPanel(std::string name, PanelKind kind, std::function<void()> draw) {
    OverlayState& s = State();
    // Ids start at 1 and are not reused, so 0 can stand for no panel.
    s.panels.push_back({++s.nextId, std::move(name), kind, std::move(draw)});
    return s.nextId;
}

void DevOverlay::RemovePanel(int id) {
    std::erase_if(State().panels, [id](const Panel& p) { return p.id == id; });
}

bool DevOverlay::HandleEvent(const SDL_Event& event) {
    OverlayState& s = State();
    if (!s.started) return false;
    // Handled before ImGui sees the key, so F1 works while a text field has focus. Ignoring
    // repeats makes a held key toggle once.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
        s.inspectorVisible = !s.inspectorVisible;
        return true;
    }
    // ImGui is fed first whatever the result; its capture flags then decide whether the game also
    // gets the event. Other event types are never claimed.
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_MOUSEMOTION: return io.WantCaptureMouse;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return io.WantCaptureKeyboard;
    default: return false;
    }
}

bool DevOverlay::Drawing() {
    const OverlayState& s = State();
    if (!s.started) return false;
    // Hidden inspector panels do not count, so with nothing else registered the result is false.
    return std::any_of(s.panels.begin(), s.panels.end(), [&](const Panel& p) {
        return p.kind == PanelKind::Always || s.inspectorVisible;
    });
}

void DevOverlay::Draw() {
    OverlayState& s = State();
    if (!s.started) return;
    // Both backends must prepare their frame data before ImGui::NewFrame reads it.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Copy: a panel may add or remove panels while it draws.
    std::vector<Panel> panels = s.panels;
    // A panel removed during this loop is still called from the copy, and one added waits for the
    // next frame, so what a draw function captures must outlive the whole loop.
    for (const Panel& p : panels)
        if (p.kind == PanelKind::Always || s.inspectorVisible) p.draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool DevOverlay::InspectorVisible() { return State().inspectorVisible; }
void DevOverlay::SetInspectorVisible(bool visible) { State().inspectorVisible = visible; }

} // namespace lw
