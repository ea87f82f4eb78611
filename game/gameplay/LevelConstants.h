#pragma once
// Names and numbers shared by the components of a level scene: layer and sorting-layer names, the tags that
// tell the guide and the wisps from other bodies, the layout counts, and the guide's start glide.

namespace lw {

struct LevelConstants final {
    static constexpr const char* BackgroundLayer = "BackgroundLayer";
    static constexpr const char* MidgroundLayer = "MidgroundLayer";
    static constexpr const char* ForegroundLayer = "ForegroundLayer";
    static constexpr const char* LightObstacle = "LightObstacle";

    static constexpr const char* SortingBackground = "Background";
    static constexpr const char* SortingMidground = "Midground";
    static constexpr const char* SortingForeground = "Foreground";

    /// Objects with this tag keep their sorting layer.
    static constexpr const char* TagIgnoreLayer = "IgnoreLayer";
    static constexpr const char* TagGuide = "Guide";
    static constexpr const char* TagWisp = "Wisp";

    static constexpr float DEFAULT_ATTRACTION_AGGRESSIVITY = 1.0f;
    static constexpr float DEFAULT_ATTRACTION_RADIUS = 4.0f;
    static constexpr int NumberOfHiddenSpots = 1;
    static constexpr int NumberOfSpecialSpots = 3;

    /// Height above the start point from which the guide glides down when a level is set up.
    static constexpr float GuideInitialMovement = 3.0f;
    /// Seconds of that glide.
    static constexpr float GuideInitialMovementDuration = 3.0f;
};

} // namespace lw
