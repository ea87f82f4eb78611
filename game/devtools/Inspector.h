#pragma once
// Inspector: the developer overlay's view of the running game (F1 shows and hides it). It shows the frame,
// physics and drawing times with the draw calls, sets the time scale, lists the loaded scenes as a tree of
// objects, shows the selected object's transform and components with their reflected fields (the same
// declarations that load scenes), editable while the game runs, and the light map's passes as thumbnails.

#include <array>
#include <cstdint>

#include "engine/core/Life.h"
#include "engine/core/Object.h"

namespace lw {

class Inspector final {
public:
    Inspector();
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

private:
    void Draw();
    void DrawTimings();
    void DrawTree(Object& object);
    void DrawSelected();
    void DrawLightMap();

    int _panel = 0;
    WeakPtr<Object> _selected;
    std::array<float, 120> _frameMs{};
    size_t _sample = 0;
};

} // namespace lw
