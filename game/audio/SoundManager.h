#pragma once
// SoundManager: the overall volume of everything heard.

namespace lw {

class SoundManager final {
public:
    /// Created on first use.
    static SoundManager& Instance();
    /// Sets the listener's volume, 0..1.
    void SetVolume(float volume);
    float Volume() const;
};

} // namespace lw
