/*
 * Passes the number of special wisps collected on the current level to the progress panel.
 */
#include "game/gameplay/LevelProgressMediator.h"

#include "game/gameplay/LevelProgressView.h"
#include "game/state/Game.h"
#include "game/state/UserState.h"

namespace lw {

void LevelProgressMediator::OnRegister() {
    _game = &Get<Game>();
    _userState = &Get<UserState>();
    AddContextListener(EventId::LEVEL_PROGRESS_UPDATED, [this] { OnLevelProgressUpdated(); });
}

void LevelProgressMediator::OnLevelProgressUpdated() {
    const CollectedWispType type = _game->lastWispTypeCollected;
    if (type != CollectedWispType::Hidden && type != CollectedWispType::Special) return;
    int n = 0;
    if (_userState->currentLevel) {
        if (const auto* level = _userState->progress.FindLevel(_userState->currentLevel->id))
            n = static_cast<int>(level->specialWispsCollected.size());
    }
    // The count already includes the new wisp, and the view takes one off the row of this type: n
    // = 3 opens with two lit and lights the third.
    ViewAs<LevelProgressView>().ShowProgress(n, n, type, [] {});
}

} // namespace lw
