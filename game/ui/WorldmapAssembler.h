#pragma once
// Builds the world map scene "05_Worldmap" from the level list (config/world.json) and the map's layout
// (levels/worldmap/layout.json): one button per configured level, placed evenly along each world's winding path in
// play order, the path's stones between them, the worlds' landscapes side by side in their palettes, the star
// sky, the dragging camera with one stand per world, the home button, and the screen elements that let the
// pointer, the keyboard and the gamepad press the level buttons. Adding a level or a world is a data change.
// The layout format is in docs/worldmap.md.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lw {

struct WorldmapAssembly {
    nlohmann::json scene;
    /// Problems found in the sources; the scene is still written with what could be used.
    std::vector<std::string> errors;
    int buttons = 0;
    int worlds = 0;
};

WorldmapAssembly AssembleWorldmap(const nlohmann::json& levelList, const nlohmann::json& layout);

} // namespace lw
