#include "game/gameplay/LevelSettings.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelSettings);

void LevelSettings::Reflect(Reflector& r) {
    r.Field("CameraDepth", CameraDepth);
    r.Field("fogColor", fogColor);
    r.Field("colorStartPercentage", colorStartPercentage);
    r.Field("zMin", zMin);
    r.Field("zMax", zMax);
}

} // namespace lw
