#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lw::audiobake {

/// Runs a program with arguments (no shell interpretation of them); its output goes to logPath.
/// Returns the exit status (-1 if it could not be started).
int RunProgram(const std::vector<std::string>& arguments, const std::string& logPath);

/// The first line a program prints (used for tool versions in cache keys); empty on failure.
std::string ProgramOutputLine(const std::vector<std::string>& arguments);

/// 64-bit FNV-1a, chained through seed; identifies cached renders by everything that went into them.
std::uint64_t Hash(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);
std::string HexKey(std::uint64_t key);

bool ReadBytes(const std::string& path, std::string& bytes);
bool WriteBytes(const std::string& path, std::string_view bytes);

/// Calls work(i) for every i in [0, count) on up to jobs threads; items start in index order, so put the
/// longest work first.
void ParallelFor(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work);

}  // namespace lw::audiobake
