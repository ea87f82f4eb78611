#include "game/world/RotatingCog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace lw {

LW_REGISTER_COMPONENT(RotatingCog);

void RotatingCog::Reflect(Reflector& r) {
    r.Field("rotationSpeed", rotationSpeed);
    r.Field("cogs", cogs);
}

void RotatingCog::FixedUpdate() {
    for (auto& ref : cogs) {
        Rigidbody2D* body = ref.Get();
        // A switched-off cog keeps its angle.
        if (!body || !body->GetObject().ActiveInHierarchy()) continue;
        float angle = body->Rotation() + rotationSpeed * Time::FixedDeltaTime();
        // The angle is kept within one turn either way so it never grows without bound.
        while (angle > 360)
            angle -= 360;
        while (angle < -360)
            angle += 360;
        body->MoveRotation(angle);
    }
}

} // namespace lw
