/*
 * Serializes the shared user state and stores it under the id InitUserCommand loads it from.
 */
#include "game/state/SaveUserStateCommand.h"

#include "game/state/StorageService.h"
#include "game/state/UserState.h"

namespace lw {

void SaveUserStateCommand::Execute() {
    Get<StorageService>().Save(UserState::STORAGE_ID, Get<UserState>().ToJson());
}

} // namespace lw
