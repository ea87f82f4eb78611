/*
 * Registration compares the stored respawn id with the spot's own and keeps the answer as a flag;
 * trigger events from the view then either move the stored id here or are dropped.
 */
#include "game/gameplay/RespawnSpotMediator.h"

#include "engine/core/Log.h"
#include "game/gameplay/RespawnSpotView.h"
#include "game/state/Game.h"

namespace lw {

void RespawnSpotMediator::OnRegister() {
    _game = &Get<Game>();
    auto& view = ViewAs<RespawnSpotView>();
    _triggerHandle =
        view.onPlayerEnteredTrigger.Subscribe([this](const std::string& id) { OnPlayerEnteredTrigger(id); });
    AddContextListener(EventId::LEVEL_STARTED, [this] { OnLevelStarted(); });
    // Taken once and not refreshed: with "r1" stored, spot "r1" ignores the guide for as long as
    // it stays registered, even after "r2" has become the stored one.
    _acceptTriggerInput = _game->lastRespawnSpotId != view.id;
}

void RespawnSpotMediator::OnRemove() {
    ViewAs<RespawnSpotView>().onPlayerEnteredTrigger.Unsubscribe(_triggerHandle);
}

void RespawnSpotMediator::OnPlayerEnteredTrigger(const std::string& id) {
    if (!_acceptTriggerInput) return;
    Log::Info("[RespawnSpotMediator] Set respawn spot to id={0}", id);
    _game->lastRespawnSpotId = id;
    ViewAs<RespawnSpotView>().SetRespawnSpotActive();
}

void RespawnSpotMediator::OnLevelStarted() {
    auto& view = ViewAs<RespawnSpotView>();
    if (_game->lastRespawnSpotId == view.id) view.PlayDissolveAnimation();
}

} // namespace lw
