#pragma once
// One fuzz target: LW_FUZZ_TARGET(name) { ... } defines the body that takes one input and registers it by name.
// A libFuzzer program (the fuzz build) runs the one target it was built for (LibFuzzerEntry.cpp); the replay
// program of the regular build runs saved inputs through any of them once (ReplayMain.cpp).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace lw::fuzz {

using Body = int (*)(const uint8_t* data, size_t size);

/// Registers a target; returns true so it can initialise a static.
bool Register(const char* name, Body body);
/// The registered targets by name.
const std::map<std::string, Body>& Targets();

/// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Writes the input to a file of this process (under a private temporary folder) and returns its path.
std::string WriteFile(const std::string& relative, const uint8_t* data, size_t size);
/// The private temporary folder, created on first use; a resource root for targets that load by path.
const std::string& TempRoot();
/// Makes the temporary folder the first resource root (then the game's own assets), with an empty cache.
void UseTempRootFirst();
/// Silences the log's stderr output: bad inputs log errors by design.
void QuietLog();

} // namespace lw::fuzz

#define LW_FUZZ_TARGET(name)                                                                                    \
    static int name##Input(const uint8_t* data, size_t size);                                                   \
    [[maybe_unused]] static const bool name##Registered = ::lw::fuzz::Register(#name, &name##Input);            \
    static int name##Input(const uint8_t* data, size_t size)
