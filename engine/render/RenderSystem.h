#pragma once
// RenderSystem: the engine system that draws every enabled camera in depth order at the end of each
// frame, then the screen overlays (the UI canvases), and frees idle temporary render textures. Keeps the
// draw counters of the last frame. Nothing is drawn when the engine runs without rendering or without a
// GL context.

#include <chrono>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList.h"

namespace lw {

class Camera;
class Renderer;

class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    void Render() override;
    /// Draws one camera now (also used by tools that render offscreen).
    void RenderCamera(Camera& camera);

    void AddCamera(Camera& c);
    void RemoveCamera(Camera& c);
    void AddRenderer(Renderer& r);
    void RemoveRenderer(Renderer& r);
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    const std::vector<Renderer*>& Renderers() const { return _renderers; }

    /// Counters of the last finished frame, and of the frame being drawn.
    const RenderStats& LastFrameStats() const { return _last; }
    RenderStats& CurrentStats() { return _current; }

    /// Overrides the screen size the UI and cameras without a target use (tests, offscreen tools);
    /// otherwise it is the open window's size (1920x1080 without a window).
    void SetScreenSize(int w, int h) {
        _screenWidth = w;
        _screenHeight = h;
        _screenOverride = true;
    }
    int ScreenWidth() const;
    int ScreenHeight() const;

    /// A drawing pass after the cameras (UI canvases); lower order draws first. Returns an id for removal.
    /// hash adds what the pass would draw to a frame's hash (and returns true when it animates by itself);
    /// a pass without one counts as changed every frame.
    int AddOverlay(int order, std::function<void()> draw, std::function<bool(FrameHash&)> hash = {});
    void RemoveOverlay(int id);

    /// Scratch list for blits and overlays.
    DrawList& Scratch() { return _scratch; }

    /// Render on change: a frame that would draw exactly what the last one drew is not drawn again (the
    /// window keeps showing the last picture). Off by default; the windowed game turns it on.
    void SetRenderOnChange(bool on) {
        _renderOnChange = on;
        _haveSignature = false;
    }
    bool RenderOnChange() const { return _renderOnChange; }
    /// Whether the last Render drew (false: it found nothing changed).
    bool LastFrameDrawn() const { return _drawn; }
    /// The next frame is drawn whatever it holds (the window was exposed or resized).
    void Invalidate() {
        _haveSignature = false;
        _forced = true;
    }
    /// The window's colour under everything, cleared once per drawn frame unless the first camera that draws
    /// to the window clears all of it itself.
    void SetBackdrop(Color c) { _backdrop = c; }

    /// Slow animation: a screen whose only movement is a slow loop (a menu's twinkling stars, a sleeping
    /// character) asks for a lower drawing rate (frames a second; 0 = as fast as things change). It applies
    /// once the player has left the game alone for RESTING_AFTER_SECONDS (SetPlayerIdleSeconds, from the
    /// application loop), and drops to 1/DEEP_REST_SLOWDOWN of it after DEEP_REST_AFTER_SECONDS: a changed frame is then
    /// drawn only when its interval has passed since the last drawn one. Input brings the full rate back at
    /// once. Render on change only.
    /// graceSeconds: how long after the call the screen keeps its full rate, so its entrance plays smoothly.
    void SetRestingFrameRate(double fps, double graceSeconds = RESTING_GRACE_SECONDS) {
        _restingInterval = fps > 0 ? 1.0 / fps : 0.0;
        _restingFrom = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(graceSeconds));
    }
    double RestingFrameRate() const { return _restingInterval > 0 ? 1.0 / _restingInterval : 0.0; }
    /// Seconds since the player's last input.
    void SetPlayerIdleSeconds(double seconds) { _idleSeconds = seconds; }
    /// Seconds until a held-back frame is due (0 when none is held back).
    double SecondsUntilDue() const;
    static constexpr double RESTING_GRACE_SECONDS = 2.0;
    static constexpr double RESTING_AFTER_SECONDS = 3.0;
    static constexpr double DEEP_REST_AFTER_SECONDS = 10.0;
    /// Left alone that long, a resting screen draws at a sixth of its rate (home: once a second).
    static constexpr double DEEP_REST_SLOWDOWN = 6.0;

private:
    void DrawScene(Camera& camera);
    /// The hash of what this frame would draw; true when something in it animates by itself.
    bool FrameSignature(FrameHash& hash);
    void ClearBackdropIfNeeded();
    void NoteDepthCleared(const void* target);
    bool DepthStillClear(const void* target) const;

    using Clock = std::chrono::steady_clock;
    /// True when this changed frame is held back by the resting rate.
    bool HeldBackByRestingRate();

    std::vector<Camera*> _cameras;
    std::vector<Renderer*> _renderers;
    std::vector<Camera*> _sorted;
    DrawList _list;
    DrawList _scratch;
    RenderStats _current;
    RenderStats _last;
    int _screenWidth = 1920;
    int _screenHeight = 1080;
    bool _screenOverride = false;
    bool _renderOnChange = false;
    bool _haveSignature = false;
    bool _drawn = true;
    uint64_t _signature = 0;
    // The target whose depth buffer was last cleared this frame, and the depth writes counted then.
    const void* _depthClearTarget = nullptr;
    uint64_t _depthWritesAtClear = 0;
    bool _depthClearValid = false;
    Color _backdrop{0.04f, 0.07f, 0.12f, 1.0f};
    struct Overlay {
        int id, order;
        std::function<void()> draw;
        std::function<bool(FrameHash&)> hash;
    };
    std::vector<Overlay> _overlays;
    int _nextOverlay = 1;
    double _restingInterval = 0;
    Clock::time_point _restingFrom{};
    Clock::time_point _lastDrawn{};
    double _idleSeconds = 0;
    double _heldInterval = 0;
    bool _heldBack = false;
    bool _forced = false; // Invalidate: drawn even when a resting rate would hold the frame back
};

} // namespace lw
