#pragma once

#include <cstdint>

#include "engine/core/Reflection.h"

namespace lw {

/// The full screens, shown and hidden by id through UI_SCREENS_SHOW / UI_SCREENS_HIDE.
enum class UIScreenId : int32_t {
    None = 0,
    ParentArea = 1,
    Home = 4,
    RateUs = 5,
    Settings = 6,
    Pause = 7,
    LevelDebugView = 8,
    Menu = 9,
    Languages = 10,
    Soundtrack = 11,
    Credits = 12,
    Achievements = 13,
};

} // namespace lw

LW_ENUM_NAMES(lw::UIScreenId, {"None", 0}, {"ParentArea", 1}, {"Home", 4}, {"RateUs", 5}, {"Settings", 6}, {"Pause", 7},
              {"LevelDebugView", 8}, {"Menu", 9}, {"Languages", 10}, {"Soundtrack", 11}, {"Credits", 12}, {"Achievements", 13});
