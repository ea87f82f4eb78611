/*
 * Checks how placeholder text is formatted and how log lines reach their sinks. The formatting
 * tests build a table of finished strings next to the expected ones and compare them row by row.
 * The log tests share the process-wide Log, so their fixture registers a fresh capturing sink
 * before a test and takes it out again afterwards. Tests that need the real stderr swap the file
 * descriptor for a temporary file, or start this binary again as a child with a changed
 * environment. Whatever a test changes in Log outlives it unless it is put back.
 */
#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace lw {
namespace {

// Has a ToString member and no stream operator, so the "Named!" expected in PlainValues can only
// come from the member.
struct Named {
  std::string ToString() const { return "Named!"; }
};

struct Streamed {
  int value;
};
// Lives in the same namespace as Streamed so that argument-dependent lookup finds it from inside
// the formatting templates.
std::ostream& operator<<(std::ostream& stream, const Streamed& s) { return stream << "<" << s.value << ">"; }

// The value is 3 and not the default 0, which shows that the number printed is the underlying
// value and not the position in the list.
enum class Colour { Red = 3 };

// The actual text is stored already formatted, so the Format calls of a table all run before its
// first comparison. Comparing std::string with const char* compares contents, not addresses.
struct FormatCase {
  const char* what;
  std::string actual;
  const char* expected;
};

// Doubled braces are consumed in pairs from the left: "{{{0}}}" with 7 gives "{", then the
// argument, then "}", so "{7}". Anything that is not a complete placeholder with an existing
// argument is copied through unchanged. A spec is applied before the padding: 7 becomes "07" under
// D2 and then "  07" at width 4. The bytes C3 A9 are one UTF-8 character, so width 3 adds two
// spaces and not one.
TEST(FormatTest, PlaceholdersAndEscapes) {
  const FormatCase cases[] = {
      {"repeated, any order", Format("{1}-{0}-{1}", 1, "a"), "a-1-a"},
      {"no placeholder", Format("plain text", 5), "plain text"},
      {"missing argument stays", Format("{0} {1} {2:D2}", 5), "5 {1} {2:D2}"},
      {"no arguments", Format("{0}"), "{0}"},
      {"escaped braces", Format("{{{0}}} {{0}}", 7), "{7} {0}"},
      {"lone closing brace", Format("a } b", 1), "a } b"},
      {"not a placeholder", Format("{x} {0", 1), "{x} {0"},
      {"unclosed spec", Format("{0:D2", 1), "{0:D2"},
      {"brace at end", Format("end {", 1), "end {"},
      {"right aligned", Format("[{0,5}]", 42), "[   42]"},
      {"left aligned", Format("[{0,-5}]", "ab"), "[ab   ]"},
      {"aligned with spec", Format("[{0,4:D2}]", 7), "[  07]"},
      {"width counts characters", Format("[{0,3}]", "\xC3\xA9"), "[  \xC3\xA9]"},
      {"wider than width", Format("[{0,2}]", "abcdef"), "[abcdef]"},
  };
  // EXPECT does not stop the test, so one run reports each failing row, named by its description.
  for (const FormatCase& c : cases) {
    EXPECT_EQ(c.actual, c.expected) << c.what;
  }
}

// Floating-point values print the shortest digits that identify them in their own type: 0.1f gives
// "0.1", while the same value widened to double would need many more digits. The pairs of rows
// around 1e15 and 0.0001 pin where fixed notation gives way to an exponent of at least two digits.
TEST(FormatTest, PlainValues) {
  // A typed null pointer selects the text path, where a bare nullptr would be a different argument
  // type.
  const char* nullText = nullptr;
  const std::string text = "str";
  const FormatCase cases[] = {
      {"int", Format("{0}", -8), "-8"},
      {"int64 min", Format("{0}", std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {"uint64 max", Format("{0}", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {"bools", Format("{0}/{1}", true, false), "True/False"},
      {"char", Format("{0}", 'x'), "x"},
      {"texts", Format("{0}{1}{2}", text, std::string_view("view"), "lit"), "strviewlit"},
      {"null text", Format("[{0}]", nullText), "[]"},
      {"ToString", Format("{0}", Named{}), "Named!"},
      {"operator<<", Format("{0}", Streamed{4}), "<4>"},
      {"enum", Format("{0}", Colour::Red), "3"},
      {"half", Format("{0}", 0.5), "0.5"},
      {"whole double", Format("{0}", 3.0), "3"},
      {"negative whole", Format("{0}", -8.0), "-8"},
      {"float keeps its own digits", Format("{0}", 0.1f), "0.1"},
      {"float ratio", Format("{0}", 16.0f / 9.0f), "1.7777778"},
      {"double ratio", Format("{0}", 1.0 / 3.0), "0.3333333333333333"},
      {"large fixed", Format("{0}", 123456789012345.0), "123456789012345"},
      {"large exponent", Format("{0}", 1e15), "1E+15"},
      {"small fixed", Format("{0}", 0.0001), "0.0001"},
      {"small exponent", Format("{0}", 1.5e-7), "1.5E-07"},
      {"not a number", Format("{0}", std::nan("")), "NaN"},
      {"infinity", Format("{0}", -std::numeric_limits<double>::infinity()), "-Infinity"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(c.actual, c.expected) << c.what;
  }
}

TEST(FormatTest, NumberSpecs) {
  const FormatCase cases[] = {
      {"D2 pads", Format("{0:D2}", 5), "05"},
      {"D2 longer", Format("{0:D2}", 123), "123"},
      {"D2 negative", Format("{0:D2}", -5), "-05"},
      {"D3 lower case", Format("{0:d3}", 7u), "007"},
      {"D on a float is plain", Format("{0:D2}", 2.5), "2.5"},
      {"F2 rounds shown digits", Format("{0:F2}", 2.675), "2.68"},
      {"F2 half away from zero", Format("{0:F2}", -0.125), "-0.13"},
      {"F2 carries", Format("{0:F2}", 9.999), "10.00"},
      {"F2 on an int", Format("{0:F2}", 5), "5.00"},
      {"F alone is 2", Format("{0:F}", 1.0f), "1.00"},
      {"F0", Format("{0:F0}", 2.5), "3"},
      {"F2 tiny negative", Format("{0:F2}", -0.001), "0.00"},
      {"N0 groups", Format("{0:N0}", 1234567), "1,234,567"},
      {"N2", Format("{0:N2}", -1234.5), "-1,234.50"},
      {"required digits", Format("{0:000.0}", 5.25), "005.3"},
      {"more digits than places", Format("{0:000.0}", 1234.56), "1234.6"},
      {"optional digits", Format("{0:##.##}", 16.0f / 9.0f), "1.78"},
      {"optional, no integer", Format("{0:##.##}", 0.5), ".5"},
      {"optional, zero", Format("{0:##.##}", 0.0), ""},
      {"optional, whole", Format("{0:##.##}", 2.0), "2"},
      {"mixed fraction", Format("{0:0.0#}", 2.0), "2.0"},
      {"pattern groups", Format("{0:#,##0.00}", 1234567.891), "1,234,567.89"},
      {"pattern on int", Format("{0:0000}", 123), "0123"},
      {"grouping between places", Format("{0:#,#}", 1234.5), "1,235"},
      {"optional places, zero int", Format("{0:#}", 0), ""},
      {"thousands scaling", Format("{0:0,.0}", 12345), "12.3"},
      {"percent", Format("{0:0%}", 0.256), "26%"},
      {"literals", Format("{0:0.0 'px'}", 3), "3.0 px"},
      {"negative rounds to zero", Format("{0:#0}", -0.4), "0"},
      {"unknown standard spec", Format("{0:Q5}", 12.5), "12.5"},
      {"spec without digit places", Format("{0:abc}", 12), "12"},
      {"spec on bool ignored", Format("{0:0.00}", true), "True"},
      {"spec on text ignored", Format("{0:D2}", "x"), "x"},
      {"ratio line", Format("{0} / {1} = {2:##.##}", 1920, 1080, 1920.0f / 1080.0f), "1920 / 1080 = 1.78"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(c.actual, c.expected) << c.what;
  }
}

// The text already in the string has to survive both calls: "x=" grows by "004;" and then by
// "1.5".
TEST(FormatTest, FormatToAppends) {
  std::string out = "x=";
  FormatTo(out, "{0:D3};", 4);
  FormatTo(out, "{0}", 1.5f);
  EXPECT_EQ(out, "x=004;1.5");
}

class LogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A new sink for each test keeps lines of earlier tests out of the counts.
    _capture = std::make_shared<CaptureSink>();
    Log::AddSink(_capture);
  }
  // Runs even when an ASSERT ended the test early, and also after a test that removed the sink
  // itself. The level goes back to Info because a raised one would drop the Info lines that later
  // tests count.
  void TearDown() override {
    Log::RemoveSink(_capture);
    Log::SetMinimumLevel(LogLevel::Info);
  }

  // Kept by the test so that it can read the captured lines and hand the same pointer to
  // RemoveSink.
  std::shared_ptr<CaptureSink> _capture;
};

// An error hit every frame costs a handful of lines: the first, then its count at 100, 1,000 ... and at the next
// flush (a scene change, the end of the run). Info lines and different texts are never held back.
TEST_F(LogTest, RepeatedErrorsAreWrittenOnceWithTheirCount) {
  // 1005 rounds pass the counts 100 and 1000 and leave five repeats that have not been reported,
  // which gives the flush below something to write.
  for (int i = 0; i < 1005; ++i) {
    Log::Error("[Shader::Compile] broken (fragment): line {0}", 7);
    Log::Info("frame");
  }
  Log::Warning("another");
  // Info lines are left out, so the 1005 errors and the one warning must shrink to four entries.
  std::vector<std::string> errors;
  for (const LogLine& line : _capture->Lines()) {
    if (line.level != LogLevel::Info) {
      errors.push_back(line.text);
    }
  }
  EXPECT_EQ(errors, (std::vector<std::string>{"[Shader::Compile] broken (fragment): line 7",
                                              "[Log] Repeated 100 times: [Shader::Compile] broken (fragment): line 7",
                                              "[Log] Repeated 1000 times: [Shader::Compile] broken (fragment): line 7",
                                              "another"}));
  EXPECT_EQ(_capture->Count("frame"), 1005u);
  Log::FlushRepeats();
  EXPECT_TRUE(_capture->Contains(LogLevel::Error, "[Log] Repeated 1005 times: [Shader::Compile] broken"));
  // "another" was logged once, so the flush must not write a count for it. The text searched for
  // does not match "Repeated 1000 times", because a space has to follow the 1.
  EXPECT_FALSE(_capture->Contains("Repeated 1 times"));
  // After the flush the same text is news again.
  const std::size_t before = _capture->Count("broken (fragment): line 7");
  // The summaries contain the same text as the error, so the count is compared with its value
  // before this call and not with 1.
  Log::Error("[Shader::Compile] broken (fragment): line {0}", 7);
  EXPECT_EQ(_capture->Count("broken (fragment): line 7"), before + 1);
}

TEST_F(LogTest, CaptureSinkKeepsLevelsAndFormattedText) {
  Log::Info("[Level] Loaded {0:D2} of {1}", 3, 41);
  Log::Warning("w {0}", true);
  Log::Error("raw {0} {{text}}");
  const std::vector<LogLine> lines = _capture->Lines();
  // Fatal on a wrong size, because the lines are indexed directly below.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "[Level] Loaded 03 of 41");
  EXPECT_EQ(lines[1].level, LogLevel::Warning);
  EXPECT_EQ(lines[1].text, "w True");
  // Without arguments a line is logged as written.
  EXPECT_EQ(lines[2].text, "raw {0} {{text}}");

  EXPECT_TRUE(_capture->Contains("Loaded 03"));
  EXPECT_TRUE(_capture->Contains(LogLevel::Error, "raw"));
  // Level and text must match on the same line: "raw" was logged, but as an error.
  EXPECT_FALSE(_capture->Contains(LogLevel::Info, "raw"));
  Log::Info("again Loaded 03");
  EXPECT_EQ(_capture->Count("Loaded 03"), 2u);
  EXPECT_EQ(_capture->Count("absent"), 0u);
  _capture->Clear();
  EXPECT_TRUE(_capture->Lines().empty());

  Log::RemoveSink(_capture);
  Log::Info("not captured");
  EXPECT_FALSE(_capture->Contains("not captured"));
}

TEST_F(LogTest, MinimumLevelDropsLinesBeforeFormatting) {
  // Counts how often it is turned into text. ToString is const, so the counter is reached through
  // a pointer to a variable of the test.
  struct Counting {
    int* calls;
    std::string ToString() const {
      ++*calls;
      return "c";
    }
  };
  int calls = 0;
  Log::SetMinimumLevel(LogLevel::Warning);
  Log::Info("{0}", Counting{&calls});
  Log::Warning("{0}", Counting{&calls});
  // Only the warning may format its argument. A count of 2 would mean that the dropped Info line
  // still paid for its formatting.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(_capture->Lines().size(), 1u);
  EXPECT_EQ(Log::MinimumLevel(), LogLevel::Warning);
}

TEST_F(LogTest, StderrSinkPrefixesAndCanBeSilenced) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("lw-log-" + std::to_string(getpid()));
  // Text still buffered for the real stderr has to leave before the descriptor is swapped, or it
  // would end up in the file and spoil the exact comparison.
  std::fflush(stderr);
  // A duplicate keeps the original stderr reachable after dup2 has replaced the descriptor.
  const int saved = dup(STDERR_FILENO);
  FILE* target = std::fopen(file.c_str(), "w");
  ASSERT_NE(target, nullptr);
  dup2(fileno(target), STDERR_FILENO);
  const bool wasEnabled = Log::StderrEnabled();

  Log::SetStderrEnabled(true);
  Log::Info("one {0}", 1);
  Log::Warning("two");
  Log::Error("three");
  Log::SetStderrEnabled(false);
  Log::Error("silent");

  // Flushed while the descriptor still points at the file. Restoring it first would send buffered
  // lines to the real stderr.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::fclose(target);
  Log::SetStderrEnabled(wasEnabled);

  std::ifstream in(file);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_EQ(written, "I one 1\nW two\nE three\n");
  // Switching stderr off concerns that output alone; other sinks go on receiving lines.
  EXPECT_TRUE(_capture->Contains("silent"));
}

TEST_F(LogTest, LinesFromManyThreadsArriveWhole) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("lw-log-threads-" + std::to_string(getpid()));
  auto fileSink = std::make_shared<FileSink>(file.string());
  ASSERT_TRUE(fileSink->IsOpen());
  Log::AddSink(fileSink);
  const bool wasEnabled = Log::StderrEnabled();
  // Keeps the 3,200 lines of this test out of the test output.
  Log::SetStderrEnabled(false);

  constexpr int THREADS = 8;
  constexpr int LINES = 400;
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    // The thread number is captured by value, because the loop goes on changing its variable while
    // earlier threads are running.
    threads.emplace_back([t] {
      for (int i = 0; i < LINES; ++i) {
        Log::Info("thread {0} line {1} {2:F1}", t, i, i * 0.5);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  // Both the log's hold on the sink and the test's own pointer are given up before the file is
  // read back.
  Log::RemoveSink(fileSink);
  fileSink.reset();
  Log::SetStderrEnabled(wasEnabled);

  EXPECT_EQ(_capture->Count("thread "), static_cast<std::size_t>(THREADS * LINES));
  // The last line of thread 5: i is 399, and 399 * 0.5 prints as 199.5 under F1. It must occur
  // once.
  EXPECT_EQ(_capture->Count("thread 5 line 399 199.5"), 1u);
  std::ifstream in(file);
  int count = 0;
  for (std::string line; std::getline(in, line); ++count) {
    // Searching backwards from position 0 tests only the start of the line. Two lines mixed
    // together would break this prefix or the final count of 8 * 400.
    ASSERT_EQ(line.rfind("I thread ", 0), 0u) << line;
  }
  std::filesystem::remove(file);
  EXPECT_EQ(count, THREADS * LINES);
}

TEST_F(LogTest, ASinkMayLogWhileALineIsDelivered) {
  // Logs once when it sees "outer": the nested line must not disturb the outer line's text for later sinks.
  struct RelaySink final : LogSink {
    void Write(LogLevel, std::string_view text) override {
      // The prefix test ends the recursion: "inner 1" comes back to this sink as well and does not
      // match.
      if (text.rfind("outer", 0) == 0) {
        Log::Warning("inner {0}", 1);
      }
    }
  };
  auto relay = std::make_shared<RelaySink>();
  // The capture sink is taken out and added again so that it stands behind the relay and receives
  // "outer 5" after the nested line.
  Log::RemoveSink(_capture);
  Log::AddSink(relay);
  Log::AddSink(_capture);
  Log::Info("outer {0}", 5);
  Log::RemoveSink(relay);
  const std::vector<LogLine> lines = _capture->Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "inner 1");
  EXPECT_EQ(lines[1].text, "outer 5");
}

// Runs this test binary again with LW_LOG_QUIET set or not and returns what it wrote to stderr.
std::string ChildStderr(bool quiet) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("lw-log-child-" + std::to_string(getpid()));
  // The file name is built before the fork, so parent and child agree on it although their process
  // ids differ.
  const pid_t child = fork();
  if (child == 0) {
    FILE* target = std::fopen(file.c_str(), "w");
    dup2(fileno(target), STDERR_FILENO);
    FILE* discard = std::fopen("/dev/null", "w");
    dup2(fileno(discard), STDOUT_FILENO);
    // Tells the new process that it is the child, so the test logs one line there and does not
    // fork again.
    setenv("LW_LOG_CHILD", "1", 1);
    if (quiet) {
      setenv("LW_LOG_QUIET", "1", 1);
    } else {
      unsetenv("LW_LOG_QUIET");
    }
    // The Linux path of the running binary starts the same test program, and the filter limits it
    // to the one test that knows the child's role. The environment is set before this call, so the
    // new process has it from its very start.
    execl("/proc/self/exe", "lw_tests", "--gtest_filter=LogTest.QuietEnvironmentSilencesStderr", nullptr);
    // Reached only if execl failed. _exit leaves without running the exit handlers and buffer
    // flushes copied from the parent.
    _exit(127);
  }
  int status = 0;
  // The child has to be finished before its output file is read.
  waitpid(child, &status, 0);
  std::ifstream in(file);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return written;
}

// Plays two parts: in the child it logs a line and returns, in the parent it starts one child with
// the variable set and one without, and compares what they wrote.
TEST_F(LogTest, QuietEnvironmentSilencesStderr) {
  if (std::getenv("LW_LOG_CHILD") != nullptr) {
    Log::Error("child line {0}", 1);
    return;
  }
  EXPECT_NE(ChildStderr(false).find("E child line 1\n"), std::string::npos);
  EXPECT_EQ(ChildStderr(true).find("child line"), std::string::npos);
}

}  // namespace
}  // namespace lw
