#pragma once

#include "engine/core/Format.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

enum class LogLevel { Info, Warning, Error };

/// "I", "W" or "E".
char LogLevelLetter(LogLevel level);

/// Receives every line the log lets through. Sinks are called one line at a time under the log's lock, so a
/// sink needs no lock of its own for writing. A sink may itself log from Write (the lock is recursive).
class LogSink {
public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

/// Prints "I text", "W text" or "E text" to stderr, unless stderr output is switched off (Log::SetStderrEnabled,
/// or LW_LOG_QUIET=1 in the environment).
class StderrSink final : public LogSink {
public:
  void Write(LogLevel level, std::string_view text) override;
};

/// Appends lines with the same prefixes to a file, flushed after each line so a crash keeps what came before.
class FileSink final : public LogSink {
public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  /// False when the file could not be opened; the sink then drops lines.
  bool IsOpen() const { return _file != nullptr; }
  void Write(LogLevel level, std::string_view text) override;

private:
  std::FILE* _file = nullptr;
};

/// Writes lines to a new file, each prefixed with a time in seconds ("12.345 I text"): by default the seconds
/// since the sink was made, so a log can be laid against a recording that started at the same moment, or
/// whatever clock is given (the game's own, for a run faster than real time).
class TimedFileSink final : public LogSink {
public:
  explicit TimedFileSink(const std::string& path, std::function<double()> clock = {});
  ~TimedFileSink() override;
  TimedFileSink(const TimedFileSink&) = delete;
  TimedFileSink& operator=(const TimedFileSink&) = delete;

  bool IsOpen() const { return _file != nullptr; }
  void Write(LogLevel level, std::string_view text) override;

private:
  std::FILE* _file = nullptr;
  std::chrono::steady_clock::time_point _start;
  std::function<double()> _clock;
};

struct LogLine {
  LogLevel level;
  std::string text;
};

/// Keeps every line in memory, for tests. Safe to read from one thread while another logs.
class CaptureSink final : public LogSink {
public:
  void Write(LogLevel level, std::string_view text) override;

  /// A copy of the lines captured so far, oldest first.
  std::vector<LogLine> Lines() const;
  /// True when some captured line contains the text.
  bool Contains(std::string_view text) const;
  /// True when some captured line of that level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;
  /// How many captured lines contain the text.
  std::size_t Count(std::string_view text) const;
  /// Drops the lines captured so far and ends the log's holding back of repeats (Log::FlushRepeats), so a line
  /// logged again after Clear is captured again.
  void Clear();

private:
  mutable std::mutex _mutex;
  std::vector<LogLine> _lines;
};

/// The one log of the process. Lines are formatted with Format ("{0}", "{1:D2}", ...); a call without arguments
/// logs its text as it is. Any thread may log; lines reach the sinks whole and in one order.
class Log final {
public:
  Log() = delete;

  template <typename... Args>
  static void Info(std::string_view pattern, const Args&... args) {
    Emit(LogLevel::Info, pattern, args...);
  }

  template <typename... Args>
  static void Warning(std::string_view pattern, const Args&... args) {
    Emit(LogLevel::Warning, pattern, args...);
  }

  template <typename... Args>
  static void Error(std::string_view pattern, const Args&... args) {
    Emit(LogLevel::Error, pattern, args...);
  }

  /// Sends an already formatted line to the sinks (for lines routed in from libraries). An error whose text
  /// was already written since the last FlushRepeats is only counted, not written again; the count
  /// is written at 100, 1,000, 10,000 ... repeats and by FlushRepeats, so a fault hit every frame costs a few
  /// lines, not one per frame.
  static void Write(LogLevel level, std::string_view text);
  /// Writes "[Log] Repeated N times: text" for every error held back since the last call and
  /// forgets them (scene changes and the end of a run call it).
  static void FlushRepeats();

  /// Adds a sink; adding one already present does nothing. A StderrSink is installed at start.
  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  /// Removes every sink, the default stderr one included.
  static void ClearSinks();

  /// Lines below this level are dropped before they are formatted. Info at start.
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  static bool IsEnabled(LogLevel level) { return static_cast<int>(level) >= static_cast<int>(MinimumLevel()); }

  /// Switches every StderrSink on or off; off at start when LW_LOG_QUIET=1.
  static void SetStderrEnabled(bool enabled);
  static bool StderrEnabled();

private:
  template <typename... Args>
  static void Emit(LogLevel level, std::string_view pattern, const Args&... args) {
    if (!IsEnabled(level)) {
      return;
    }
    if constexpr (sizeof...(Args) == 0) {
      Write(level, pattern);
    } else {
      const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
      WriteFormatted(level, pattern, list);
    }
  }

  static void WriteFormatted(LogLevel level, std::string_view pattern, std::span<const FormatArg> args);
};

}  // namespace lw
