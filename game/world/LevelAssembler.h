#pragma once
// Turns a level source (levels/wNN_MM.json: a course of set pieces, and/or terrain curves and closed shapes,
// spots, flowers, template placements, the level end, palette and background layers) into a level scene: the
// shared level root template plus the level's own objects, with the terrain meshes, edge outlines and
// background depth already worked out. The format is in docs/levels.md.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lw {

/// A template placed in the level by name, with per-component field values.
struct LevelPlacement {
    std::string templatePath;
    std::string name;
    Vec2 at;
    Vec2 scale{1, 1};
    float rotation = 0;
    /// Component type -> { field: value }.
    nlohmann::json fields = nlohmann::json::object();
};

/// A stretch of the level that asks something of the player (a gate, a thorn cave, a hazard).
struct LevelPassage {
    std::string kind;
    float from = 0;
    float to = 0;
};

/// What the level is made of, in world units, as the scene holds it: the checks of the level lint read this.
struct LevelLayout {
    Vec2 start;
    bool reverse = false;
    Vec2 end, goal;
    /// The terrain outlines as sampled for the edge colliders, left to right; empty when absent.
    std::vector<Vec2> floor, ceiling;
    /// Closed terrain shapes (islands, overhangs, pillars) as outlines.
    std::vector<std::vector<Vec2>> shapes;
    std::vector<std::string> shapeNames;
    std::vector<Vec2> wisps, specials, flowers;
    /// Bottom and top y of each flower's zone.
    std::vector<std::pair<float, float>> flowerZones;
    std::vector<LevelPlacement> placements;
    /// The easy line through the level, start to goal (from the course, else start, wisps, end).
    std::vector<Vec2> route;
    std::vector<LevelPassage> passages;
    /// The course's pieces and the x range each took (empty for a level written without a course).
    std::vector<LevelPassage> pieces;

    /// The floor's (ceiling's) height at x, when the outline spans x.
    std::optional<float> FloorAt(float x) const;
    std::optional<float> CeilingAt(float x) const;
    /// True when p lies inside solid terrain (under the floor, over the ceiling or inside a shape).
    bool InsideTerrain(Vec2 p) const;
    /// Distance from p to the nearest terrain outline.
    float DistanceToTerrain(Vec2 p) const;
};

struct LevelAssembly {
    nlohmann::json scene;
    /// Problems found in the source; the scene is still written with what could be used.
    std::vector<std::string> errors;
    /// Flight distance from the start to the level end (units).
    float length = 0;
    LevelLayout layout;
};

/// Assembles one level; sourceName names the source in error messages.
LevelAssembly AssembleLevel(const nlohmann::json& source, const std::string& sourceName);

} // namespace lw
