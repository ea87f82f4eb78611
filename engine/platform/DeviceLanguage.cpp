/*
 * Picks the device's language by trying sources in turn: the override, the first locale SDL
 * reports, then the environment variables. Apart from a bare "zh" override, each text goes through
 * FromLocale, which splits it into language and region and maps it to the enum. The override is
 * static state without a lock, so SetOverride must not run while another thread is in Get.
 */
#include "engine/platform/DeviceLanguage.h"

#include <SDL_locale.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

namespace lw {

void DeviceLanguage::SetOverride(std::string locale) {
    _override = std::move(locale);
}

SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
    // Splits "zh_TW.UTF-8" into lang "zh" and rest "tw", both lowercased; an encoding after '.' or
    // a modifier after '@' is dropped. The casts to unsigned char matter because isalpha and
    // tolower are undefined for negative values.
    std::string lang, rest;
    size_t i = 0;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
        ++i;
        while (i < locale.size() && locale[i] != '.' && locale[i] != '@')
            rest += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++])));
    }
    if (lang == "zh") {
        // The script may stand anywhere in rest and is tested before the region, so "zh-Hans-HK"
        // is simplified although "hk" alone means traditional. A region has to be the whole rest
        // to match.
        if (rest.find("hans") != std::string::npos || rest == "cn" || rest == "sg")
            return SystemLanguage::ChineseSimplified;
        if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    // Built once, on the first call that gets here. The region plays no part, so "pt_BR" gives
    // Portuguese; "iw" and "in" are the older codes of "he" and "id".
    static const std::map<std::string, SystemLanguage> byCode = {
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
        {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
        {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
        {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
        {"hi", SystemLanguage::Hindi},
    };
    auto it = byCode.find(lang);
    return it == byCode.end() ? SystemLanguage::Unknown : it->second;
}

SystemLanguage DeviceLanguage::Get() {
    if (!_override.empty()) {
        if (_override == "zh") return SystemLanguage::ChineseSimplified;
        return FromLocale(_override);
    }
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        SystemLanguage found = SystemLanguage::Unknown;
        // Only the first entry is looked at. Its strings are copied into text before SDL_free
        // releases the list, and the country may be null.
        if (locales[0].language) {
            std::string text = locales[0].language;
            if (locales[0].country) text += std::string("_") + locales[0].country;
            found = FromLocale(text);
        }
        SDL_free(locales);
        // An unmapped first locale does not end the search; the environment gets its turn.
        if (found != SystemLanguage::Unknown) return found;
    }
    // The first variable that is set and not empty decides, even when it maps to Unknown: LC_ALL
    // "C" hides LANG "nl_NL".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return FromLocale(v);
    return SystemLanguage::Unknown;
}

} // namespace lw
