#pragma once

#include <filesystem>

namespace lw {

/// The directory the game keeps its saved data in, created on first use: the override from SetDataDirectory if
/// one is set, else $XDG_DATA_HOME/lanternwing (when that variable holds an absolute path), else
/// ~/.local/share/lanternwing. If it cannot be created the path is still returned and an error logged.
std::filesystem::path DataDirectory();

/// Makes DataDirectory() return path from now on; an empty path goes back to the platform's directory.
void SetDataDirectory(const std::filesystem::path& path);

}  // namespace lw
