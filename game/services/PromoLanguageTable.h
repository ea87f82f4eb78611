#pragma once
// The language codes the maker's shared pieces (the cross-promotion page, the more-apps button) use for a
// device language. The two differ only for Chinese, so each passes its own three Chinese codes.

#include <string>

#include "engine/platform/DeviceLanguage.h"

namespace lw {

struct ChineseCodes {
    const char* plain;
    const char* simplified;
    const char* traditional;
};

/// The code for a device language; "en" for any language the table does not hold.
std::string PromoLanguageCode(SystemLanguage language, const ChineseCodes& chinese);

} // namespace lw
