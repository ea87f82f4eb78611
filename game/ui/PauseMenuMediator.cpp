/*
 * Turns the pause menu's buttons into hiding, a scene switch or a dispatched event. The button
 * handlers do nothing unless acceptingInput allows it. Hide is the common way out and also tells
 * the rest of the game that the menu closed. Restart and home pass through SceneSwitch and call
 * Hide from its beforeUnload step, while close and world map call it directly.
 */
#include "game/ui/PauseMenuMediator.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/audio/BackgroundMusicService.h"
#include "game/audio/UISounds.h"
#include "game/core/GameContext.h"
#include "game/core/Singleton.h"
#include "game/flow/SceneNames.h"
#include "game/flow/SceneSwitch.h"
#include "game/state/Game.h"
#include "game/state/UIState.h"
#include "game/state/UserState.h"

namespace lw {

void PauseMenuMediator::OnRegister() {
    UIScreenMediator::OnRegister();
    // The view alone: the menu is put away without telling anyone it closed.
    pauseView().Hide();
    _close = pauseView().onClose.Subscribe([this] { OnClose(); });
    _restart = pauseView().onRestart.Subscribe([this] { OnRestart(); });
    _home = pauseView().onHome.Subscribe([this] { OnHome(); });
    _worldmap = pauseView().onWorldmap.Subscribe([this] { OnWorldmap(); });
    AddContextListener(EventId::CLOSE_PAUSE_MENU, [this] { OnClose(); });
}

void PauseMenuMediator::OnRemove() {
    pauseView().onClose.Unsubscribe(_close);
    pauseView().onRestart.Unsubscribe(_restart);
    pauseView().onHome.Unsubscribe(_home);
    pauseView().onWorldmap.Unsubscribe(_worldmap);
    if (auto* ui = TryGet<UIState>()) ui->RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    // A level unloaded while frozen must not leave the next scene frozen.
    if (_state == State::Shown || _state == State::Showing) RestoreTimescale();
    UIScreenMediator::OnRemove();
}

void PauseMenuMediator::Show() {
    // The back action calls Hide itself, not OnClose, so it plays no click and does not ask
    // acceptingInput.
    Get<UIState>().AddBackButtonAction(BACK_BUTTON_ACTION_ID, [this] { Hide(); });
    UIScreenMediator::Show();
}

void PauseMenuMediator::Hide() {
    Get<UIState>().RemoveBackButtonAction(BACK_BUTTON_ACTION_ID);
    // PauseButtonMediator answers PAUSE_MENU_CLOSED by offering its button again, so the menu's
    // back action is removed and the time scale restored before that event goes out.
    RestoreTimescale();
    Dispatch(EventId::PAUSE_MENU_CLOSED);
    UIScreenMediator::Hide();
}

// Goes back to the scale the view saved, which is 1 until the menu has first been shown. Repeating
// it changes nothing, so OnRestart and OnHome can call it ahead of Hide.
void PauseMenuMediator::RestoreTimescale() { Time::SetTimeScale(pauseView().OldTimescale()); }

void PauseMenuMediator::StopMusic() {
    if (Singleton::Has<BackgroundMusicService>())
        Singleton::Get<BackgroundMusicService>().StopAll(MUSIC_STOP_TRANSITION);
}

void PauseMenuMediator::OnClose() {
    if (!acceptingInput()) return;
    PlayClick();
    Hide();
}

void PauseMenuMediator::OnRestart() {
    if (!acceptingInput()) return;
    PlayClick();
    RestoreTimescale();
    auto& user = Get<UserState>();
    auto& game = Get<Game>();
    const std::string path = user.currentLevel && user.currentLevel->path ? *user.currentLevel->path : std::string();
    Scene* level = pauseView().GetObject().GetScene();
    SceneSwitchDef def;
    // The level's own path wins. With an empty path in a scene named "L3", both target and unload
    // become "L3"; with no scene at all, unload falls back to the target.
    def.target = path.empty() && level ? level->Name() : path;
    def.unload = level ? level->Name() : def.target;
    def.releaseAfterLoad = false;
    // The menu's object may be gone when this step runs, so its life is captured by value and
    // checked before Hide, which works through the view. The retry count and respawn spot are
    // cleared so the level begins afresh.
    def.beforeUnload = [this, &game, life = pauseView().GetObject().Life()] {
        game.amountLevelRetries = 0;
        game.lastRespawnSpotId = std::nullopt;
        StopMusic();
        if (life->alive) Hide();
    };
    SceneSwitch::Run(*context, std::move(def));
}

void PauseMenuMediator::OnHome() {
    if (!acceptingInput()) return;
    PlayClick();
    RestoreTimescale();
    Scene* level = pauseView().GetObject().GetScene();
    SceneSwitchDef def;
    def.target = SceneNames::Home;
    if (level) def.unload = level->Name();
    def.releaseAfterLoad = true;
    def.beforeUnload = [this, life = pauseView().GetObject().Life()] {
        StopMusic();
        if (life->alive) Hide();
    };
    SceneSwitch::Run(*context, std::move(def));
}

void PauseMenuMediator::OnWorldmap() {
    if (!acceptingInput()) return;
    PlayClick();
    Hide();
    auto& ui = Get<UIState>();
    // Both flags are set before SHOW_WORLDMAP is dispatched, so its listeners already find them
    // off.
    ui.autoPlayWorldmap = false;
    ui.showWorldmapUnlockAnimation = false;
    Dispatch(EventId::SHOW_WORLDMAP);
    StopMusic();
}

} // namespace lw
