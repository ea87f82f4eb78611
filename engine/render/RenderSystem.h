#pragma once
// RenderSystem: the engine system that draws every enabled camera in depth order at the end of each
// frame, then the screen overlays (the UI canvases), and frees idle temporary render textures. Keeps the
// draw counters of the last frame. Nothing is drawn when the engine runs without rendering or without a
// GL context.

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
    int AddOverlay(int order, std::function<void()> draw);
    void RemoveOverlay(int id);

    /// Scratch list for blits and overlays.
    DrawList& Scratch() { return _scratch; }

private:
    void DrawScene(Camera& camera);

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
    struct Overlay {
        int id, order;
        std::function<void()> draw;
    };
    std::vector<Overlay> _overlays;
    int _nextOverlay = 1;
};

} // namespace lw
