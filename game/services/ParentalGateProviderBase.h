#pragma once
// ParentalGateProviderBase: the common base of the gates a grown-up answers before anything leaves the game.
// The base opens nothing: a scene without a real gate lets no link out.

#include "engine/core/Component.h"
#include "game/ui/IParentalGate.h"

namespace lw {

class ParentalGateProviderBase : public Component, public IParentalGate {
public:
    void Show(std::function<void()>, std::function<void()>, std::function<void()>) override {}
};

} // namespace lw
