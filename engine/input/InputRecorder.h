#pragma once
// InputRecorder: writes input frames to a file and reads them back, frame for frame.
//
// The file is text, one record per line:
//   lanternwing-input 2                       header and format version
//   F <frame> <held> <pressed> <released> <back> <nav> <px> <py> <n> { <fingerId> <phase> <x> <y> <dx> <dy> } x n
//   E <frames>                                end: the number of frames recorded
// <nav> is the decimal NavKey bit set of the navigation keys pressed in the frame (arrows, Tab, Enter, Space,
// the gamepad's d-pad and A). Version 1 files have no <nav> field; they still load, with no navigation keys.
// <frame> counts from 0 at the start of the recording. A frame line is written only when the frame differs
// from the one before; frames without a line repeat the last line exactly. Flags are 0/1, phases the numbers of
// TouchPhase, numbers are written with nine significant digits so every float reads back bit for bit.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/InputFrame.h"

namespace lw {

class InputRecorder final {
public:
    static constexpr const char* HEADER = "lanternwing-input 2";
    static constexpr const char* HEADER_V1 = "lanternwing-input 1";

    bool StartRecording(const std::string& path);
    /// Appends this frame (written only when it differs from the last one).
    void Record(const InputFrame& frame);
    void StopRecording();
    bool IsRecording() const { return _out.is_open(); }

    /// Loads a whole recording; false (and nothing replays) when the file is missing or malformed.
    bool StartReplay(const std::string& path);
    /// The recorded input for the next frame; false once the recording is used up. After the last frame is
    /// handed out IsReplaying() turns false and ReplayFinished() true.
    bool NextReplayFrame(InputFrame& out);
    void StopReplay();
    bool IsReplaying() const { return _replaying; }
    bool ReplayFinished() const { return _finished; }
    /// Frames replayed so far.
    uint64_t ReplayedFrames() const { return _replayFrame; }

private:
    struct Entry {
        uint64_t frame;
        InputFrame input;
    };
    std::ofstream _out;
    std::string _outPath;
    uint64_t _recordFrame = 0;
    InputFrame _lastRecorded;
    bool _hasLast = false;

    std::vector<Entry> _entries;
    size_t _next = 0;
    uint64_t _replayFrame = 0;
    uint64_t _replayEnd = 0;
    InputFrame _current;
    bool _replaying = false;
    bool _finished = false;
};

} // namespace lw
