/*
 * Sums frame samples into two totals, one for the current interval and one for the whole run, and
 * formats either as a line of averages. Add feeds both and resets only the interval, so Closing
 * still covers every frame.
 */
#include "engine/platform/FrameStats.h"

#include <cstdio>

namespace lw {

void FrameStats::Sum::Add(const FrameSample& s) {
    ++frames;
    if (s.drawn) ++drawnFrames;
    seconds += s.seconds;
    cpu += s.cpuSeconds;
    update += s.update;
    physics += s.physics;
    render += s.render;
    present += s.present;
    // Draw counters describe the frames that were drawn.
    if (s.drawn) {
        drawCalls += s.drawCalls;
        targetSwitches += s.targetSwitches;
    }
    allocations += s.allocations;
}

std::string FrameStats::Line(const char* label, const Sum& s) const {
    // The fallback to 1 avoids dividing by zero. Times and allocations are averaged over all
    // frames, draw counters over drawn ones: 200 calls in 10 frames, 4 of them drawn, print as
    // 50.0.
    const double n = s.frames > 0 ? static_cast<double>(s.frames) : 1;
    const double drawn = s.drawnFrames > 0 ? static_cast<double>(s.drawnFrames) : 1;
    char allocs[32];
    if (_allocationsCounted) std::snprintf(allocs, sizeof allocs, "%.1f", static_cast<double>(s.allocations) / n);
    else std::snprintf(allocs, sizeof allocs, "n/a");
    char line[512];
    std::snprintf(line, sizeof line,
                  "[Stats] %s: %.1f fps, %ld frames (%ld drawn) | cpu %.2f ms/frame | update %.2f physics %.2f "
                  "render %.2f present %.2f ms | draw calls %.1f, target switches %.1f | allocations %s/frame",
                  label, s.seconds > 0 ? static_cast<double>(s.frames) / s.seconds : 0.0, s.frames, s.drawnFrames,
                  s.cpu / n * 1e3, s.update / n * 1e3, s.physics / n * 1e3, s.render / n * 1e3, s.present / n * 1e3,
                  static_cast<double>(s.drawCalls) / drawn, static_cast<double>(s.targetSwitches) / drawn, allocs);
    return line;
}

std::string FrameStats::Add(const FrameSample& s) {
    _second.Add(s);
    _total.Add(s);
    // Measures summed frame time, not a clock. Frames of 0.4 s give a line at the third (1.2 s,
    // 2.5 fps), and the extra 0.2 s is not carried over.
    if (_second.seconds < 1.0) return {};
    std::string line = Line("last second", _second);
    _second = {};
    return line;
}

std::string FrameStats::Closing() const { return Line("whole run", _total); }

} // namespace lw
