/*
 * Runs outside programs through the shell, makes cache keys, reads and writes whole files and
 * spreads work over threads. Failures are reported through return values, not messages, so callers
 * have to check them.
 */
#include "tools/audiobake/Process.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>

namespace lw::audiobake {

namespace {

// Inside single quotes the shell treats every character literally except the quote itself, which
// has to be closed, escaped and reopened: it's becomes 'it'\''s'.
std::string ShellQuote(std::string_view argument) {
  std::string quoted = "'";
  for (const char c : argument) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  quoted += "'";
  return quoted;
}

std::string CommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += ShellQuote(argument);
  }
  return line;
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, const std::string& logPath) {
  // With empty input a program that asks a question gets end of file rather than waiting forever.
  const std::string line = CommandLine(arguments) + " >" + ShellQuote(logPath) + " 2>&1 </dev/null";
  const int status = std::system(line.c_str());
  if (status == -1) return -1;
  // A shell that can't find the program exits with 127, which is passed on; -1 also covers a run
  // ended by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ProgramOutputLine(const std::vector<std::string>& arguments) {
  const std::string line = CommandLine(arguments) + " 2>/dev/null";
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return {};
  char buffer[512] = {};
  std::string result;
  if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result = buffer;
  pclose(pipe);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result;
}

std::uint64_t Hash(std::string_view bytes, std::uint64_t seed) {
  std::uint64_t h = seed;
  for (const char c : bytes) {
    // The cast matters where char is signed: a byte above 127 would otherwise extend its sign into
    // the upper bits and change the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string HexKey(std::uint64_t key) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(key));
  return buffer;
}

bool ReadBytes(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::stringstream buffer;
  buffer << file.rdbuf();
  bytes = buffer.str();
  return true;
}

bool WriteBytes(const std::string& path, std::string_view bytes) {
  // Writing beside the target and renaming at the end means a reader never meets a half-written
  // file at path. The inner block closes the stream before the rename.
  const std::string temporary = path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (!file) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

void ParallelFor(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::jthread> threads;
  // The calling thread works too, so 4 jobs start 3 extra threads. The jthreads join when the
  // vector is destroyed, so all work is done on return. An exception leaving work on one of them
  // would end the program.
  for (unsigned j = 1; j < std::max(1u, jobs); ++j) threads.emplace_back(worker);
  worker();
}

}  // namespace lw::audiobake
