#pragma once
// LevelButtonMediator: a press of its level button makes that level the current one and switches to its
// scene behind the cover.

#include <string>

#include "game/core/Mediator.h"

namespace lw {

class LevelButtonMediator final : public Mediator {
public:
    void OnRegister() override;
    void OnRemove() override;
    void OnButton(const std::string& sceneName);

private:
    EventHandle _buttonHandle = 0;
};

} // namespace lw
