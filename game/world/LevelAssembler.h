#pragma once
// Turns a level source (levels/wNN_MM.json: terrain curves, spots, flowers, hazards, the level end, palette and
// background layers) into a level scene: the shared level root template plus the level's own objects, with the
// terrain meshes, edge outlines and background depth already worked out. The format is in docs/levels.md.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lw {

struct LevelAssembly {
    nlohmann::json scene;
    /// Problems found in the source; the scene is still written with what could be used.
    std::vector<std::string> errors;
    /// Flight distance from the start to the level end (units).
    float length = 0;
};

/// Assembles one level; sourceName names the source in error messages.
LevelAssembly AssembleLevel(const nlohmann::json& source, const std::string& sourceName);

} // namespace lw
