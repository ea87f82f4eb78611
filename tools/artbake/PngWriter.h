#pragma once

#include "tools/artbake/Image.h"

#include <filesystem>

namespace artbake {

/// Writes an 8-bit RGBA PNG; writes to a temporary file and renames it, so a failed bake never leaves a torn
/// atlas behind. Throws on failure.
void WritePng(const Image& image, const std::filesystem::path& path);

} // namespace artbake
