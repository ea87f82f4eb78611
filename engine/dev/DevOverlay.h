#pragma once
// DevOverlay: the developer panels (Dear ImGui) drawn over the game's picture. It is started only for developer
// runs (--developer, --edit); a normal run never creates it, so none of its panels or keys exist there.
//
// Panels are functions registered by whoever owns them (the inspector, the debug panels, the level editor) and
// removed by the same owner. Each frame the application loop hands the overlay its events first (it keeps the
// ones a panel wants: a click on a window, typing into a field), then draws every panel after the engine has
// drawn the scene. F1 shows and hides the panels marked as inspector panels; the others show whenever their
// owner registers them.

#include <functional>
#include <string>

union SDL_Event;

namespace lw {

class DevOverlay final {
public:
    enum class PanelKind { Inspector, Always };

    /// Creates the ImGui context over the open window's GL context; false (logged) without a usable window.
    static bool Start();
    static void Shutdown();
    static bool Started();

    /// Registers a panel drawn each frame between ImGui's NewFrame and Render; returns its id.
    static int AddPanel(std::string name, PanelKind kind, std::function<void()> draw);
    static void RemovePanel(int id);

    /// Feeds one platform event to ImGui; true when a panel takes it (the game should not see it).
    static bool HandleEvent(const SDL_Event& event);
    /// True while anything is drawn (the loop then draws every frame).
    static bool Drawing();
    /// Draws the panels into the current framebuffer.
    static void Draw();

    /// The inspector panels' visibility (F1).
    static bool InspectorVisible();
    static void SetInspectorVisible(bool visible);
};

} // namespace lw
