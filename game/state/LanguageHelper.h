#pragma once

#include <string>

#include "engine/platform/DeviceLanguage.h"

namespace lw {

class LanguageHelper final {
public:
    /// The two-letter code the game uses for a system language; Unknown asks the device.
    static std::string Get2LetterISOCodeFromSystemLanguage(SystemLanguage language = SystemLanguage::Unknown);
    /// The voice-over library of a language code ("Prefabs/Audio/Dutch"); English for any other code.
    static std::string AudioLibraryPath(const std::string& code);
};

} // namespace lw
