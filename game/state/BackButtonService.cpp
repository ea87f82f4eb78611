/*
 * Creates one watching component and raises its presses again; later Setup calls return early, so
 * a press is not forwarded twice.
 */
#include "game/state/BackButtonService.h"

#include "engine/core/Engine.h"
#include "game/state/BackButtonServiceComponent.h"

namespace lw {

void BackButtonService::Setup() {
    if (serviceComponent) return;
    Object& o = Engine::Get().CreateObject("Back Button Service");
    auto& c = o.AddComponent<BackButtonServiceComponent>();
    serviceComponent = c.WeakAs<BackButtonServiceComponent>();
    // The handler holds this, so the service must outlive the component.
    c.onBackButtonPressed.Subscribe([this] { onBackButtonPressed.Raise(); });
}

} // namespace lw
