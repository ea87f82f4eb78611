#pragma once
// DebugButtonView: the hidden tap counter on a home-screen element. Ten taps, each less than a second after the
// one before, switch the debug panel (content) on. It exists only for developer runs: without --developer its
// element takes no presses at all and a tap counts nothing, so a child's ten quick taps open nothing.

#include <chrono>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace lw {

class DebugButtonView final : public Component {
    LW_COMPONENT(DebugButtonView)
public:
    using Clock = std::chrono::system_clock;
    static constexpr std::chrono::seconds MAX_TIME_BETWEEN_CLICKS{1};
    static constexpr int32_t AMOUNT_CLICKS = 10;

    DebugButtonView() : _lastClick(Clock::now()) {}
    void Reflect(Reflector& r) override;
    /// Developer runs give the element a button whose presses count.
    void Awake() override;
    void OnDestroy() override;

    void OnClick() { OnClickAt(Clock::now()); }
    /// One tap at the given time.
    void OnClickAt(Clock::time_point now);
    int32_t AmountClicks() const { return _amountClicks; }

    Ref<Object> content;

private:
    Clock::time_point _lastClick;
    int32_t _amountClicks = 0;
    uint64_t _click = 0;
};

} // namespace lw
