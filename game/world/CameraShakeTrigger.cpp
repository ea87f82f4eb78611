/*
 * Looks up the PositionShaker on the object tagged MainCamera in Awake and forwards ShakeCamera to
 * it with shakeDuration; when no shaker was found, the call does nothing.
 */
#include "game/world/CameraShakeTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "game/world/PositionShaker.h"

namespace lw {

LW_REGISTER_COMPONENT(CameraShakeTrigger);

void CameraShakeTrigger::Reflect(Reflector& r) {
    r.Field("shakeDuration", shakeDuration);
}

void CameraShakeTrigger::Awake() {
    if (Object* camera = Engine::Get().FindWithTag("MainCamera")) shaker = camera->GetComponent<PositionShaker>();
}

void CameraShakeTrigger::ShakeCamera() {
    if (PositionShaker* s = shaker.Get()) s->Shake(shakeDuration);
}

} // namespace lw
