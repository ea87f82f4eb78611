/*
 * Ties the debug panel's three events to their actions from OnRegister until OnRemove, which
 * releases the same handles.
 */
#include "game/ui/DebugMediator.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "game/state/UserState.h"
#include "game/state/WorldConfigService.h"
#include "game/ui/DebugView.h"

namespace lw {

void DebugMediator::OnRegister() {
    DebugView& v = ViewAs<DebugView>();
    _unlock = v.onUnlock.Subscribe([this] { OnUnlock(); });
    _reset = v.onReset.Subscribe([this] { OnReset(); });
    _speed = v.onSpeed.Subscribe([this] { OnSpeed(); });
}

void DebugMediator::OnRemove() {
    DebugView& v = ViewAs<DebugView>();
    v.onUnlock.Unsubscribe(_unlock);
    v.onReset.Unsubscribe(_reset);
    v.onSpeed.Unsubscribe(_speed);
}

// Changes the progress of all configured levels in memory first, then asks for one save after the
// loop rather than one per level.
void DebugMediator::OnUnlock() {
    UserState& user = Get<UserState>();
    for (const LevelConfig& level : Get<WorldConfigService>().GetWorldMap()) {
        UserState::Progress::Level& p = user.progress.GetLevel(level.id);
        p.unlocked = true;
        p.unlockedAnimationPlayed = true;
        p.started = true;
        p.finished = true;
    }
    Dispatch(EventId::SAVE_USER_STATE);
}

void DebugMediator::OnSpeed() { Time::SetTimeScale(SPEED_TIME_SCALE); }

// The order matters: the deletion is flushed before the quit is requested, so it does not depend
// on anything that runs during shutdown.
void DebugMediator::OnReset() {
    PreferenceStore& store = PreferenceStore::Default();
    store.DeleteAll();
    store.Flush();
    Engine::Get().RequestQuit();
}

} // namespace lw
