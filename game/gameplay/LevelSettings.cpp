/*
 * Loads a level scene's depth, fog and sky values and applies one of them itself, setting the sky
 * colour on the main camera at start.
 */
#include "game/gameplay/LevelSettings.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace lw {

LW_REGISTER_COMPONENT(LevelSettings);

void LevelSettings::Reflect(Reflector& r) {
    r.Field("CameraDepth", CameraDepth);
    r.Field("fogColor", fogColor);
    r.Field("colorStartPercentage", colorStartPercentage);
    r.Field("zMin", zMin);
    r.Field("zMax", zMax);
    r.Field("skyColor", skyColor);
}

void LevelSettings::Start() {
    // Any alpha above 0 counts as set, and the colour then replaces the camera's own without
    // blending.
    if (skyColor.a <= 0) return;
    if (Object* camera = Engine::Get().FindWithTag("MainCamera"))
        if (Camera* c = camera->GetComponent<Camera>()) c->backgroundColor = skyColor;
}

} // namespace lw
