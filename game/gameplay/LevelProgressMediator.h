#pragma once
// LevelProgressMediator: shows the progress panel when a special or hidden wisp has just been recorded.

#include "game/core/Mediator.h"

namespace lw {

struct Game;
class UserState;

class LevelProgressMediator final : public Mediator {
public:
    void OnRegister() override;

private:
    void OnLevelProgressUpdated();

    Game* _game = nullptr;
    UserState* _userState = nullptr;
};

} // namespace lw
