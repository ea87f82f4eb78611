#pragma once
// Connects the level scene to the game: prepares it from the user state, the game model and the configuration
// (special wisps already collected stay away, the light lasts as the difficulty says, and after repeated
// failures at the same place the last wisps reached recharge more), announces the start, plays the world's
// intro voice-over, reports funnel steps, and announces the end of the level scene.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/Mediator.h"
#include "game/gameplay/LevelView.h"

namespace lw {

class LevelMediator final : public Mediator {
public:
    static constexpr float START_TRIGGER_DELAY = 0.5f;
    static constexpr float VOICE_OVER_DELAY = 3.0f;

    void OnRegister() override;
    void OnRemove() override;

    void SetUpLevel();
    /// The wisps to supercharge on this attempt (empty when the difficulty need not adapt).
    LevelView::SuperchargeMap GetSuperchargeData();
    void StartLevel();
    void OnStartLevel();
    void CheckForVoiceOver();
    /// The intro voice-over of a world's first level (an AudioId value), 0 for any other level.
    static int GetLevelIntroVoiceOverAudioId(const std::string& levelId);
    void TrackFunnelLevelLoaded();
    void TrackFunnelLevelStart();

private:
    LevelView& view() const { return ViewAs<LevelView>(); }
    /// Runs fn after seconds, owned by this mediator (stopped when it is removed).
    void Delay(float seconds, std::function<void()> fn);
    /// The position of the current level in its world, from 1.
    int LevelNumber();

    EventHandle _startHandle = 0;
    std::vector<RoutineId> _delayed;
};

} // namespace lw
