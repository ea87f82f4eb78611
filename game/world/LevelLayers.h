#pragma once
// The object layers of level scenes. Cameras of the light map and physics queries select by them.

namespace lw {

struct LevelLayers final {
    static constexpr int BACKGROUND = 8;     // "BackgroundLayer": distant scenery, never collides
    static constexpr int MIDGROUND = 9;      // "MidgroundLayer": solid art
    static constexpr int FOREGROUND = 10;    // "ForegroundLayer": art in front of the play plane
    static constexpr int LIGHT_OBSTACLE = 11; // "LightObstacle": terrain that blocks light (silhouette pass)
    static constexpr int LIGHT = 12;         // "Light": light meshes drawn only into the light map
    static constexpr int GUIDE = 13;         // "Guide": the guide and its swarm
    static constexpr int SWARM = 14;         // "Swarm": the wisps' collision layer; wisps meet zones only, never
                                             // each other, the guide or the terrain
    static constexpr int GUIDE_FRONT = 15;   // "GuideFront": the guide's body and face, drawn by the back camera
                                             // over the light and the glow, so its own light never washes it out
};

/// Names the level layers and sets the collision matrix of level physics (idempotent); runs at start-up and
/// before level tools read scenes.
void RegisterLevelLayers();

} // namespace lw
