/*
 * Looks the id up with EnumName and, when that gives null, returns the number as text.
 */
#include "game/audio/AudioId.h"

namespace lw {

std::string AudioIdName(AudioId id) {
    if (const char* name = EnumName(id)) return name;
    return std::to_string(static_cast<int32_t>(id));
}

} // namespace lw
