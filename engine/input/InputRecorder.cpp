/*
 * Stores input as a run-length text log and plays it back by frame number. Record counts every
 * frame but writes a line only when the input changes, and StopRecording closes the file with the
 * total count. StartReplay parses the whole file into entries before it touches the playback
 * state, then NextReplayFrame walks them with one cursor and repeats the current input between
 * entries. Recording and playback keep separate state, and starting either one first stops the
 * previous run of its kind.
 */
#include "engine/input/InputRecorder.h"

#include <cstdio>
#include <sstream>

#include "engine/core/Log.h"

namespace lw {

namespace {

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

} // namespace

bool InputRecorder::StartRecording(const std::string& path) {
    // A recording still running gets its end line in its own file before the stream is reopened.
    StopRecording();
    _out.open(path, std::ios::out | std::ios::trunc);
    if (!_out) {
        Log::Error("[InputRecorder::StartRecording] Failed to open {0}", path);
        return false;
    }
    _outPath = path;
    _out << HEADER << '\n';
    _recordFrame = 0;
    _hasLast = false;
    return true;
}

void InputRecorder::Record(const InputFrame& f) {
    if (!_out.is_open()) return;
    // The counter advances even for a frame that is not written, since the gaps carry the repeats.
    // Five frames where only the fourth differs give lines F 0 and F 3, then E 5.
    const uint64_t frame = _recordFrame++;
    if (_hasLast && f == _lastRecorded) return;
    _lastRecorded = f;
    _hasLast = true;
    _out << "F " << frame << ' ' << f.pointerHeld << ' ' << f.pointerPressed << ' ' << f.pointerReleased << ' '
         << f.backPressed << ' ' << f.navPressed << ' ' << Num(f.pointerPosition.x) << ' ' << Num(f.pointerPosition.y) << ' '
         << f.touches.size();
    for (const Touch& t : f.touches)
        _out << ' ' << t.fingerId << ' ' << static_cast<int>(t.phase) << ' ' << Num(t.position.x) << ' '
             << Num(t.position.y) << ' ' << Num(t.deltaPosition.x) << ' ' << Num(t.deltaPosition.y);
    _out << '\n';
}

void InputRecorder::StopRecording() {
    if (!_out.is_open()) return;
    _out << "E " << _recordFrame << '\n';
    _out.close();
    // Closing flushes the buffer, so testing the stream here also catches write errors from
    // earlier frames.
    if (!_out) Log::Error("[InputRecorder::StopRecording] Failed to write {0}", _outPath);
}

bool InputRecorder::StartReplay(const std::string& path) {
    StopReplay();
    std::ifstream in(path);
    if (!in) {
        Log::Error("[InputRecorder::StartReplay] Failed to open {0}", path);
        return false;
    }
    std::string line;
    if (!std::getline(in, line) || (line != HEADER && line != HEADER_V1)) {
        Log::Error("[InputRecorder::StartReplay] Not an input recording: {0}", path);
        return false;
    }
    // Taken now because the loop below reuses the line buffer.
    const bool hasNav = line == HEADER;
    std::vector<Entry> entries;
    uint64_t end = 0;
    bool hasEnd = false;
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream s(line);
        char kind = 0;
        s >> kind;
        if (kind == 'E') {
            hasEnd = static_cast<bool>(s >> end);
            break;
        }
        Entry e{};
        size_t n = 0;
        int held = 0, pressed = 0, released = 0, back = 0;
        uint32_t nav = 0;
        bool ok = kind == 'F' && (s >> e.frame >> held >> pressed >> released >> back);
        if (ok && hasNav) ok = static_cast<bool>(s >> nav) && (nav & ~NAV_KEY_MASK) == 0;
        ok = ok && (s >> e.input.pointerPosition.x >> e.input.pointerPosition.y >> n);
        // Frame numbers must rise strictly: playback compares only the next entry with the current
        // frame, so a repeated or smaller number would never match and would block all later
        // entries.
        ok = ok && n <= 64 && (entries.empty() || e.frame > entries.back().frame);
        for (size_t i = 0; ok && i < n; ++i) {
            Touch t;
            int phase = 0;
            ok = static_cast<bool>(s >> t.fingerId >> phase >> t.position.x >> t.position.y >> t.deltaPosition.x >>
                                   t.deltaPosition.y) &&
                 phase >= 0 && phase <= static_cast<int>(TouchPhase::Cancelled);
            t.phase = static_cast<TouchPhase>(phase);
            e.input.touches.push_back(t);
        }
        if (!ok) {
            Log::Error("[InputRecorder::StartReplay] Bad line {0} in {1}", lineNo, path);
            return false;
        }
        e.input.pointerHeld = held != 0;
        e.input.pointerPressed = pressed != 0;
        e.input.pointerReleased = released != 0;
        e.input.backPressed = back != 0;
        e.input.navPressed = nav;
        entries.push_back(std::move(e));
    }
    // If the last line read is F 41, the replay runs 42 frames, 0 to 41.
    if (!hasEnd) end = entries.empty() ? 0 : entries.back().frame + 1; // cut short: replay what is there
    _entries = std::move(entries);
    _next = 0;
    _replayFrame = 0;
    _replayEnd = end;
    _current = InputFrame{};
    _replaying = true;
    // A recording of zero frames loads successfully but is finished at once.
    _finished = _replayEnd == 0;
    if (_finished) _replaying = false;
    return true;
}

bool InputRecorder::NextReplayFrame(InputFrame& out) {
    if (!_replaying) return false;
    if (_replayFrame >= _replayEnd) {
        _replaying = false;
        _finished = true;
        return false;
    }
    // At most one entry is due per frame. Before the first entry the default, empty input is
    // handed out.
    if (_next < _entries.size() && _entries[_next].frame == _replayFrame) _current = _entries[_next++].input;
    ++_replayFrame;
    out = _current;
    if (_replayFrame >= _replayEnd) {
        // The last recorded frame is handed out now; live input takes over from the next one.
        _replaying = false;
        _finished = true;
    }
    return true;
}

// The finished flag stays as it is, so a replay stopped midway does not count as finished.
void InputRecorder::StopReplay() {
    _replaying = false;
    _entries.clear();
    _next = 0;
}

} // namespace lw
