/*
 * Clears the preference store and flushes it before asking the engine to quit, so the deletion
 * does not depend on the shutdown.
 */
#include "game/state/ResetUserCommand.h"

#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"

namespace lw {

void ResetUserCommand::Execute() {
    PreferenceStore& store = PreferenceStore::Default();
    store.DeleteAll();
    store.Flush();
    Engine::Get().RequestQuit();
}

} // namespace lw
