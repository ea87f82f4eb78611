/*
 * Asks the resource system to drop unused assets whenever the component is enabled.
 */
#include "game/flow/UnloadUnusedAssets.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Resources.h"

namespace lw {

LW_REGISTER_COMPONENT(UnloadUnusedAssets);

void UnloadUnusedAssets::OnEnable() {
    Resources::UnloadUnusedAssets();
}

} // namespace lw
