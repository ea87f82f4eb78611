#pragma once
// RetriggerGuard: for a sound that a contact or a trigger starts. It does not start again while the clip it
// started is still sounding, nor sooner than minInterval seconds (scene data) after it last started, so a body
// rubbing along slime or thorns gives one sound, not a rattle.

#include <algorithm>

#include "engine/core/Time.h"

namespace lw {

class RetriggerGuard final {
public:
    /// Whether the sound may start now.
    bool Ready() const { return Time::GameTime() >= _blockedUntil; }
    /// Records a start of a clip of duration seconds (0 when nothing played: then only the interval holds).
    void Started(float duration, float minInterval) {
        _blockedUntil = Time::GameTime() + std::max(duration, minInterval);
    }
    void Reset() { _blockedUntil = -1; }

private:
    double _blockedUntil = -1;
};

} // namespace lw
