#pragma once
// QuillIntroMediator: the first of the skip button and the logo animation's end opens home; later ones are
// ignored.

#include "engine/core/Event.h"
#include "game/core/Mediator.h"

namespace lw {

class QuillIntroMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    void Continue();
    bool _acceptingInput = false;
    EventHandle _finishedHandle = 0;
    EventHandle _skipHandle = 0;
};

} // namespace lw
