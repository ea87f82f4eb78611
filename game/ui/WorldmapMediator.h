#pragma once
// WorldmapMediator: opens the world map on the world of the level to play next, reveals the stars up to the
// furthest level, runs their unlock when that level is new, and leaves for home (its button or the back key)
// or, with the autoplay flag, for the furthest level after a few seconds.

#include <string>

#include "game/core/Mediator.h"

namespace lw {

class WorldmapView;

class WorldmapMediator final : public Mediator {
public:
    static constexpr const char* BACK_BUTTON_ACTION_ID = "worldmap";

    void OnRegister() override;
    void OnRemove() override;

    /// The last level in play order that is started or unlocked; "" when there is none.
    std::string GetHighestLevelId();
    void OnAutoplay();
    void OnHome();
    void HandleLoadLevel();

    const std::string& HighestLevelId() const { return _highestLevelId; }

private:
    WorldmapView& view() const;
    int WorldToShow();

    std::string _highestLevelId;
    EventHandle _autoplayHandle = 0;
    EventHandle _homeHandle = 0;
    bool _leaving = false;
};

} // namespace lw
