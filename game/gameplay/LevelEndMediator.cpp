/*
 * Gives the end zone its handler on registration and clears it on removal, as the handler captures
 * this mediator. The finish event is dispatched from the callback handed to StopLevel.
 */
#include "game/gameplay/LevelEndMediator.h"

#include "game/gameplay/LevelEndView.h"

namespace lw {

void LevelEndMediator::OnRegister() {
    ViewAs<LevelEndView>().onTrigger = [this] { OnTrigger(); };
}

void LevelEndMediator::OnRemove() {
    ViewAs<LevelEndView>().onTrigger = nullptr;
}

void LevelEndMediator::OnTrigger() {
    Dispatch(EventId::LEVEL_END_REACHED);
    ViewAs<LevelEndView>().StopLevel([this] { Dispatch(EventId::LEVEL_FINISHED); });
}

} // namespace lw
