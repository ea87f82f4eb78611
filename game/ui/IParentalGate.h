#pragma once

#include <functional>

namespace lw {

/// The question a grown-up answers before anything leaves the game.
class IParentalGate {
public:
    virtual ~IParentalGate() = default;
    virtual void Show(std::function<void()> onSuccess, std::function<void()> onFailure,
                      std::function<void()> onCancel) = 0;
};

} // namespace lw
