#pragma once
// A parental gate whose answer the test gives: the pending success runs only when Pass is called.

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "game/ui/IParentalGate.h"

namespace lw::test {

class AnsweredGate final : public Component, public IParentalGate {
    LW_COMPONENT(AnsweredGate)
public:
    void Show(std::function<void()> onSuccess, std::function<void()> onFailure, std::function<void()>) override {
        ++shown;
        _success = std::move(onSuccess);
        _failure = std::move(onFailure);
    }
    void Pass() { std::exchange(_success, nullptr)(); }
    void Fail() { std::exchange(_failure, nullptr)(); }
    int shown = 0;

private:
    std::function<void()> _success, _failure;
};

} // namespace lw::test
