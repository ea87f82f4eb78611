#pragma once
// The interface's sound effects, played through the process-wide sound service (silently skipped when the
// sound layer is absent, as in a scene opened on its own).

#include "game/audio/AudioId.h"

namespace lw {

/// Plays an effect of the interface (the click of a button, the start fanfare).
void PlayUISound(AudioId id);
/// The standard button click.
inline void PlayClick() { PlayUISound(AudioId::UIButtonClickedStandard); }

} // namespace lw
