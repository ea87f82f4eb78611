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
    // A wisp's trigger circle is there for the zones (water, music, falling rocks, ...). Against other wisps, the
    // guide and the terrain nothing listens, and a swarm of 40 would otherwise be hundreds of trigger pairs every
    // step (wisp against wisp), or a hundred more where the swarm brushes a ceiling.
    PhysicsWorld::SetDefaultLayerCollision(LevelLayers::SWARM, LevelLayers::SWARM, false);
    PhysicsWorld::SetDefaultLayerCollision(LevelLayers::SWARM, LevelLayers::GUIDE, false);
    PhysicsWorld::SetDefaultLayerCollision(LevelLayers::SWARM, LevelLayers::LIGHT_OBSTACLE, false);
}

// Scenes name these layers, so they exist from the start of every program that links the game.
[[maybe_unused]] static const bool registered = (RegisterLevelLayers(), true);

} // namespace lw
