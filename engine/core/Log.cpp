#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <unordered_map>

namespace lw {
namespace {

struct LogState {
  std::recursive_mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  // Errors written since the last flush, with how often each came.
  struct Repeat {
    LogLevel level;
    std::uint64_t count;
  };
  std::unordered_map<std::string, Repeat> repeats;
  std::atomic<int> minimumLevel{static_cast<int>(LogLevel::Info)};
  std::atomic<bool> stderrEnabled{true};

  LogState() {
    const char* quiet = std::getenv("LW_LOG_QUIET");
    if (quiet != nullptr && std::strcmp(quiet, "1") == 0) {
      stderrEnabled = false;
    }
    sinks.push_back(std::make_shared<StderrSink>());
  }
};

// Built on first use, so objects constructed before main may already log.
LogState& State() {
  static LogState state;
  return state;
}

// Builds "X text\n" in a per-thread buffer and writes it with one call, so lines from two threads never mix.
void WriteLine(std::FILE* file, LogLevel level, std::string_view text) {
  thread_local std::string line;
  line.clear();
  line += LogLevelLetter(level);
  line += ' ';
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file);
}

}  // namespace

char LogLevelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return 'I';
    case LogLevel::Warning: return 'W';
    case LogLevel::Error: return 'E';
  }
  return '?';
}

void StderrSink::Write(LogLevel level, std::string_view text) {
  if (!Log::StderrEnabled()) {
    return;
  }
  WriteLine(stderr, level, text);
}

FileSink::FileSink(const std::string& path) : _file(std::fopen(path.c_str(), "ae")) {}

FileSink::~FileSink() {
  if (_file != nullptr) {
    std::fclose(_file);
  }
}

void FileSink::Write(LogLevel level, std::string_view text) {
  if (_file == nullptr) {
    return;
  }
  WriteLine(_file, level, text);
  std::fflush(_file);
}

TimedFileSink::TimedFileSink(const std::string& path, std::function<double()> clock)
    : _file(std::fopen(path.c_str(), "we")), _start(std::chrono::steady_clock::now()), _clock(std::move(clock)) {}

TimedFileSink::~TimedFileSink() {
  if (_file != nullptr) {
    std::fclose(_file);
  }
}

void TimedFileSink::Write(LogLevel level, std::string_view text) {
  if (_file == nullptr) {
    return;
  }
  const double seconds =
      _clock ? _clock() : std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
  std::fprintf(_file, "%.3f ", seconds);
  WriteLine(_file, level, text);
  std::fflush(_file);
}

void CaptureSink::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(_mutex);
  _lines.push_back({level, std::string(text)});
}

std::vector<LogLine> CaptureSink::Lines() const {
  std::lock_guard lock(_mutex);
  return _lines;
}

bool CaptureSink::Contains(std::string_view text) const { return Count(text) > 0; }

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(_mutex);
  return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& line) {
    return line.level == level && line.text.find(text) != std::string::npos;
  });
}

std::size_t CaptureSink::Count(std::string_view text) const {
  std::lock_guard lock(_mutex);
  return static_cast<std::size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& line) {
    return line.text.find(text) != std::string::npos;
  }));
}

void CaptureSink::Clear() {
  // A fresh view of the log: lines held back as repeats so far are written (then dropped here) and forgotten,
  // so the next occurrence of any of them is captured again.
  Log::FlushRepeats();
  std::lock_guard lock(_mutex);
  _lines.clear();
}

namespace {

constexpr std::size_t MAX_REMEMBERED_REPEATS = 4096;

bool IsPowerOfTenFrom100(std::uint64_t n) {
  if (n < 100) {
    return false;
  }
  while (n % 10 == 0) {
    n /= 10;
  }
  return n == 1;
}

void WriteToSinks(LogState& state, LogLevel level, std::string_view text) {
  // The lock is recursive, so a sink that itself logs (a library callback inside a file write) does not
  // deadlock; its line lands between this one's sinks.
  for (std::size_t i = 0; i < state.sinks.size(); ++i) {
    const std::shared_ptr<LogSink> sink = state.sinks[i];
    sink->Write(level, text);
  }
}

void WriteRepeatCount(LogState& state, LogLevel level, std::string_view text, std::uint64_t count) {
  WriteToSinks(state, level, "[Log] Repeated " + std::to_string(count) + " times: " + std::string(text));
}

}  // namespace

void Log::FlushRepeats() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  auto repeats = std::move(state.repeats);
  state.repeats.clear();
  for (const auto& [text, repeat] : repeats) {
    if (repeat.count > 1 && !IsPowerOfTenFrom100(repeat.count)) {
      WriteRepeatCount(state, repeat.level, text, repeat.count);
    }
  }
}

void Log::Write(LogLevel level, std::string_view text) {
  if (!IsEnabled(level)) {
    return;
  }
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (level == LogLevel::Error) {
    if (auto it = state.repeats.find(std::string(text)); it != state.repeats.end()) {
      if (IsPowerOfTenFrom100(++it->second.count)) {
        WriteRepeatCount(state, level, text, it->second.count);
      }
      return;
    }
    if (state.repeats.size() >= MAX_REMEMBERED_REPEATS) {
      FlushRepeats();
    }
    state.repeats.emplace(std::string(text), LogState::Repeat{level, 1});
  }
  WriteToSinks(state, level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  if (sink == nullptr) {
    return;
  }
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (std::find(state.sinks.begin(), state.sinks.end(), sink) == state.sinks.end()) {
    state.sinks.push_back(std::move(sink));
  }
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.sinks, sink);
}

void Log::ClearSinks() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.clear();
}

void Log::SetMinimumLevel(LogLevel level) { State().minimumLevel = static_cast<int>(level); }

LogLevel Log::MinimumLevel() { return static_cast<LogLevel>(State().minimumLevel.load()); }

void Log::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

bool Log::StderrEnabled() { return State().stderrEnabled.load(); }

void Log::WriteFormatted(LogLevel level, std::string_view pattern, std::span<const FormatArg> args) {
  // Formatted into a per-thread buffer so a line costs no allocation once the buffer has grown; a line logged
  // from inside a sink while that buffer is still being delivered gets a string of its own.
  struct LineBuffer {
    std::string text;
    bool busy = false;
  };
  thread_local LineBuffer buffer;
  if (buffer.busy) {
    std::string text;
    FormatInto(text, pattern, args);
    Write(level, text);
    return;
  }
  struct BusyScope {
    LineBuffer& buffer;
    explicit BusyScope(LineBuffer& b) : buffer(b) { buffer.busy = true; }
    ~BusyScope() { buffer.busy = false; }
  } scope(buffer);
  buffer.text.clear();
  FormatInto(buffer.text, pattern, args);
  Write(level, buffer.text);
}

}  // namespace lw
