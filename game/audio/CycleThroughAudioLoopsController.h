#pragma once
// CycleThroughAudioLoopsController: plays looping sound ids one after another, starting at a random one; with
// switchAutomatically it moves on after each loop's length, otherwise it keeps the first. The loops are
// sound effects, so they follow the effects switch.

#include <vector>

#include "engine/core/Component.h"
#include "game/audio/AudioId.h"

namespace lw {

class CycleThroughAudioLoopsController final : public Component {
    LW_COMPONENT(CycleThroughAudioLoopsController)
public:
    std::vector<AudioId> audioLoops;
    bool switchAutomatically = false;

    void Reflect(Reflector& r) override;
    void Start() override;

    int CurrentIndex() const { return _currentIndex; }

private:
    Routine Cycle();

    int _currentIndex = 0;
};

} // namespace lw
