#pragma once
// GameRoot: the boot scene's root. It asks for 60 frames per second, keeps the screen awake and creates the
// application context, which lives as long as it does.

#include <memory>

#include "engine/core/Component.h"
#include "game/core/GameContext.h"

namespace lw {

class GameRoot final : public Component {
    LW_COMPONENT(GameRoot)
public:
    void Awake() override;
    void OnDestroy() override;

    GameContext* Context() const { return _context.get(); }

private:
    std::unique_ptr<GameContext> _context;
};

} // namespace lw
