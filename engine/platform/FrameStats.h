#pragma once
// FrameStats: what `--stats` prints. Each frame adds its times (update, physics, render, present on the main
// thread), the process's CPU time, draw calls, render target switches and heap allocations; once a second a
// line sums up the frames since the last one, and Closing() sums up the whole run.

#include <cstdint>
#include <string>

namespace lw {

struct FrameSample {
    double seconds = 0;    // wall time of the frame
    double cpuSeconds = 0; // CPU time of the whole process during the frame (all threads)
    double update = 0;     // main thread: game logic (everything of the engine frame but physics and render)
    double physics = 0;    // main thread: the fixed steps of the engine systems
    double render = 0;     // main thread: cameras and overlays
    double present = 0;    // main thread: the buffer swap
    int drawCalls = 0;
    int targetSwitches = 0;
    uint64_t allocations = 0;
    bool drawn = true;
};

class FrameStats final {
public:
    /// allocationsCounted: whether the program counts allocations (else the field reads "n/a").
    explicit FrameStats(bool allocationsCounted = false) : _allocationsCounted(allocationsCounted) {}
    /// Adds a frame; returns the once-a-second line when a second has passed since the last one, else "".
    std::string Add(const FrameSample& s);
    /// The line over every frame added.
    std::string Closing() const;

private:
    struct Sum {
        long frames = 0, drawnFrames = 0;
        double seconds = 0, cpu = 0, update = 0, physics = 0, render = 0, present = 0;
        long drawCalls = 0, targetSwitches = 0;
        uint64_t allocations = 0;
        void Add(const FrameSample& s);
    };
    std::string Line(const char* label, const Sum& s) const;

    Sum _second;
    Sum _total;
    bool _allocationsCounted;
};

} // namespace lw
