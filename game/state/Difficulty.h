#pragma once

#include "engine/core/Reflection.h"

namespace lw {

/// Stored as its number.
enum class Difficulty { Default = 0, Easy = 1, Hard = 2, Explorer = 3 };

} // namespace lw

LW_ENUM_NAMES(lw::Difficulty, {"Default", 0}, {"Easy", 1}, {"Hard", 2}, {"Explorer", 3});
