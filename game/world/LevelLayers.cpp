#include "game/world/LevelLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace lw {

void RegisterLevelLayers() {
    Layers::SetName(LevelLayers::BACKGROUND, "BackgroundLayer");
    Layers::SetName(LevelLayers::MIDGROUND, "MidgroundLayer");
    Layers::SetName(LevelLayers::FOREGROUND, "ForegroundLayer");
    Layers::SetName(LevelLayers::LIGHT_OBSTACLE, "LightObstacle");
    Layers::SetName(LevelLayers::LIGHT, "Light");
    Layers::SetName(LevelLayers::GUIDE, "Guide");
    Layers::SetName(LevelLayers::SWARM, "Swarm");
    Layers::SetName(LevelLayers::GUIDE_FRONT, "GuideFront");
    // A swarm of 40 would otherwise be hundreds of wisp-against-wisp trigger pairs every step.
    PhysicsWorld::SetDefaultLayerCollision(LevelLayers::SWARM, LevelLayers::SWARM, false);
}

// Scenes name these layers, so they exist from the start of every program that links the game.
[[maybe_unused]] static const bool registered = (RegisterLevelLayers(), true);

} // namespace lw
