/*
 * Carries a choice from the difficulty toggles into the game model and the saved user state.
 * OnRegister first shows the stored difficulty, then routes the view's four events into Apply,
 * which updates Game and UserState and asks for a save. A change of language runs the view's Init
 * again, which only refreshes the display.
 */
#include "game/ui/DifficultyMediator.h"

#include "game/audio/AudioId.h"
#include "game/audio/AudioService.h"
#include "game/core/ServiceInterfaces.h"
#include "game/state/Configuration.h"
#include "game/state/Game.h"
#include "game/state/UserState.h"

namespace lw {

void DifficultyMediator::OnRegister() {
    DifficultyView& v = view();
    v.Init(Get<UserState>().difficulty);
    // Each handler applies its difficulty whatever the state it receives: the group's off-report of the old
    // choice comes first, the new one last.
    _explorer = v.onExplorer.Subscribe([this](bool on) { Apply(Difficulty::Explorer, on); });
    _easy = v.onEasy.Subscribe([this](bool on) { Apply(Difficulty::Easy, on); });
    _default = v.onDefault.Subscribe([this](bool on) { Apply(Difficulty::Default, on); });
    _hard = v.onHard.Subscribe([this](bool on) { Apply(Difficulty::Hard, on); });
    AddContextListener(EventId::CHANGE_LANGUAGE, [this] { view().Init(Get<UserState>().difficulty); });
}

void DifficultyMediator::OnRemove() {
    DifficultyView& v = view();
    v.onExplorer.Unsubscribe(_explorer);
    v.onEasy.Unsubscribe(_easy);
    v.onDefault.Unsubscribe(_default);
    v.onHard.Unsubscribe(_hard);
}

// Going from Easy to Hard runs this twice: first Easy with false, which writes the easy light
// duration, then Hard with true, which overwrites it and is stored last. Only the Explorer case
// reads explorerState.
void DifficultyMediator::Apply(Difficulty difficulty, bool explorerState) {
    if (auto* audio = dynamic_cast<AudioService*>(TryGet<IAudioService>()))
        audio->PlayEffect(AudioId::UIButtonClickedStandard);
    Game& game = Get<Game>();
    const Configuration& config = Get<Configuration>();
    switch (difficulty) {
    case Difficulty::Explorer:
        // The light duration stays as it was; leaving Explorer sends false here, and the other
        // cases clear the mode as well.
        game.explorerMode = explorerState;
        break;
    case Difficulty::Easy:
        game.explorerMode = false;
        game.lightDuration = config.settings.easyLightDuration;
        break;
    case Difficulty::Default:
        game.explorerMode = false;
        game.lightDuration = config.settings.defaultLightDuration;
        break;
    case Difficulty::Hard:
        game.explorerMode = false;
        game.lightDuration = config.settings.hardLightDuration;
        break;
    }
    Get<UserState>().difficulty = difficulty;
    Dispatch(EventId::SAVE_USER_STATE);
}

} // namespace lw
