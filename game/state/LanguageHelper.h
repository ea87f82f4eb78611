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
    /// The language asked for on the command line (--lang): it wins over the stored choice for this run.
    /// Empty when none was asked for.
    static inline std::string runLanguage;
    /// The two-letter code of runLanguage; "" when none was asked for.
    static std::string RunLanguageCode();
};

} // namespace lw
