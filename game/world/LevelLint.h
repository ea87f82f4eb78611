#pragma once
// The level lint: checks an assembled level against the numbers levels are built by, and the level list
// against the built levels. Every message names the level and the spot (a spot id, a placement, a point).
// The level baker runs it on every level; an error fails the build.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/world/LevelAssembler.h"

namespace lw {

struct LevelLintRules {
    /// A full light at Hard lasts this long, and the guide covers about flightSpeed units a second: the longest
    /// flight between two wisps on the easy line.
    float hardLightSeconds = 10;
    float flightSpeed = 2.5f;
    /// Longest flight from the start or a flower to the next flower or the end (about 30 s).
    float flowerSpacing = 100;
    /// A hard passage has a flower (or the start) at most this far before it on the easy line...
    float flowerBefore = 45;
    /// ...and no flower within this far after it.
    float flowerAfter = 10;
    /// Free space a spot needs around it (the guide's radius and a little).
    float clearance = 0.45f;
    /// The guide's radius for the way from the start to the end.
    float guideRadius = 0.32f;
    /// Level length in seconds of flight; outside the range is a warning.
    float minSeconds = 45, maxSeconds = 120;
};

struct LintMessage {
    bool error = true;
    std::string text;
};

struct LevelLintInput {
    /// The template file for a resource path ("Prefabs/Level/Thorns"), or null when there is none.
    std::function<std::shared_ptr<const nlohmann::json>(const std::string&)> findTemplate;
    /// True when a component type of that name exists.
    std::function<bool(const std::string&)> componentExists;
};

/// Checks one assembled level.
std::vector<LintMessage> LintLevel(const std::string& level, const LevelLayout& layout, const LevelLintInput& input,
                                   const LevelLintRules& rules = {});

/// Checks the level list: every entry's scene is built (builtScenes holds the scene names that exist) or the
/// entry is marked as a stand-in ("standIn": true) that the flow skips.
std::vector<LintMessage> LintWorldList(const nlohmann::json& world, const std::vector<std::string>& builtScenes);

} // namespace lw
