#pragma once
// The device's language, from the platform's preferred locales (or an override given at start-up).

#include <string>
#include <string_view>

namespace lw {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

class DeviceLanguage final {
public:
    /// The override when one is set, else the first preferred locale of the platform, else LANG; Unknown
    /// when none of them names a language.
    static SystemLanguage Get();
    /// Makes Get answer for this locale ("nl", "pt_BR", "zh-Hant"); empty removes the override. A bare "zh"
    /// here means simplified Chinese, the written form the game ships.
    static void SetOverride(std::string locale);
    /// The language of a locale text: "nl", "nl_BE", "zh-Hans", "zh_TW.UTF-8"; Unknown for anything else.
    static SystemLanguage FromLocale(std::string_view locale);

private:
    static inline std::string _override;
};

} // namespace lw
