#pragma once
// BackgroundMusicTest: a demonstration of the music service: a looping "background" track, a one-shot
// "effect" five seconds later, and after five more seconds the background swapped for a looping "loop".

#include <string>

#include "engine/core/Component.h"

namespace lw {

class BackgroundMusicTest final : public Component {
    LW_COMPONENT(BackgroundMusicTest)
public:
    /// Resource paths of the three clips.
    std::string clipOne;
    std::string clipTwo;
    std::string clipThree;

    void Reflect(Reflector& r) override;
    void Start() override;

private:
    Routine Run();
};

} // namespace lw
