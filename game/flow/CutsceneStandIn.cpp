/*
 * Sends one game event at the start and another after a delay; without a current context it does
 * neither.
 */
#include "game/flow/CutsceneStandIn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"
#include "game/core/GameContext.h"

namespace lw {

LW_REGISTER_COMPONENT(CutsceneStandIn);

void CutsceneStandIn::Reflect(Reflector& r) { r.Field("duration", duration); }

void CutsceneStandIn::Start() {
    GameContext* ctx = GameContext::Current();
    if (!ctx) return;
    ctx->Dispatch(EventId::UI_TRANSITION_HIDE);
    ExecuteDelayed(*this, duration, [] {
        // Fetched again, since the context seen in Start may be gone after the delay.
        if (GameContext* c = GameContext::Current()) c->Dispatch(EventId::LOAD_LEVEL);
    });
}

} // namespace lw
