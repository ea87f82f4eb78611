#pragma once
// The level language: a level's "course" is a list of set pieces laid end to end from left to right (a start,
// runs, chambers, forks, shafts, gates, caves, basins, waterfalls, reversing stretches, zoom rooms, a finale).
// Each piece knows the corridor it takes over (its left x, floor and ceiling height) and writes the plain level
// source entries that make it: floor and ceiling points (sharp where a wall turns), closed terrain shapes,
// template placements with their fields, wisps along its easy line, its special wisp off that line, a respawn
// flower before a hard passage, and the flight line the autopilot and the lint follow. The pieces and their
// settings are described in docs/levels.md.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lw {

/// Expands source["course"] into the plain entries of the same source (appended to what the author wrote by
/// hand). Problems are added to errors, each naming the level and the piece.
void ExpandCourse(nlohmann::json& source, const std::string& levelName, std::vector<std::string>& errors);

/// The piece kinds the course understands, in the order docs/levels.md describes them.
const std::vector<std::string>& CoursePieceKinds();

} // namespace lw
