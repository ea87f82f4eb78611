/*
 * Maps system languages to two-letter codes and codes to voice-over libraries, with English as the
 * fallback of both tables. RunLanguageCode reuses the first table for the language of a single
 * run, but gives an empty text instead of English when the locale is not recognized. The first
 * table also yields codes the game has no texts for, so its callers have to check them with
 * Language::IsSupported.
 */
#include "game/state/LanguageHelper.h"

#include <map>

#include "game/state/Language.h"

namespace lw {

std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage(SystemLanguage language) {
    // If the device reports Unknown as well, the table has no entry for it and the result is "en".
    if (language == SystemLanguage::Unknown) language = DeviceLanguage::Get();
    using L = SystemLanguage;
    // Built once, on the first call. Plain Chinese gives "en" and only ChineseSimplified gives
    // "zh". Hebrew and Indonesian use the older codes "iw" and "in", so a comparison with "he" or
    // "id" would not match.
    static const std::map<SystemLanguage, const char*> codes = {
        {L::Afrikaans, "af"},
        {L::Arabic, "ar"},
        {L::Basque, "eu"},
        {L::Belarusian, "by"},
        {L::Bulgarian, "bg"},
        {L::Catalan, "ca"},
        {L::Chinese, "en"},
        {L::Czech, "cs"},
        {L::Danish, "da"},
        {L::Dutch, "nl"},
        {L::English, "en"},
        {L::Estonian, "et"},
        {L::Faroese, "fo"},
        {L::Finnish, "fi"},
        {L::French, "fr"},
        {L::German, "de"},
        {L::Greek, "el"},
        {L::Hebrew, "iw"},
        {L::Hungarian, "hu"},
        {L::Icelandic, "is"},
        {L::Indonesian, "in"},
        {L::Italian, "it"},
        {L::Japanese, "ja"},
        {L::Korean, "ko"},
        {L::Latvian, "lv"},
        {L::Lithuanian, "lt"},
        {L::Norwegian, "no"},
        {L::Polish, "pl"},
        {L::Portuguese, "pt"},
        {L::Romanian, "ro"},
        {L::Russian, "ru"},
        {L::SerboCroatian, "sh"},
        {L::Slovak, "sk"},
        {L::Slovenian, "sl"},
        {L::Spanish, "es"},
        {L::Swedish, "sv"},
        {L::Thai, "th"},
        {L::Turkish, "tr"},
        {L::Ukrainian, "uk"},
        {L::Vietnamese, "vi"},
        {L::ChineseSimplified, "zh"},
    };
    auto it = codes.find(language);
    return it == codes.end() ? "en" : it->second;
}

std::string LanguageHelper::AudioLibraryPath(const std::string& code) {
    // The keys are the codes of Language::supportedLanguages; a language added there without an
    // entry here would get the English voices.
    static const std::map<std::string, const char*> libraries = {
        {"en", "Prefabs/Audio/English"},   {"de", "Prefabs/Audio/German"},  {"es", "Prefabs/Audio/Spanish"},
        {"fr", "Prefabs/Audio/French"},    {"it", "Prefabs/Audio/Italian"}, {"nl", "Prefabs/Audio/Dutch"},
        {"pt", "Prefabs/Audio/Portugese"}, {"sv", "Prefabs/Audio/Swedish"}, {"tr", "Prefabs/Audio/Turkish"},
        {"zh", "Prefabs/Audio/Chinese"},   {"ru", "Prefabs/Audio/Russian"}, {"ja", "Prefabs/Audio/Japanese"},
        {"ko", "Prefabs/Audio/Korean"},
    };
    auto it = libraries.find(code);
    return it == libraries.end() ? "Prefabs/Audio/English" : it->second;
}

std::string LanguageHelper::RunLanguageCode() {
    if (runLanguage.empty()) return {};
    // One of the game's own codes ("zh" is its Simplified Chinese) is taken as it is; anything else is read as a
    // device locale.
    if (Language::IsSupported(runLanguage)) return runLanguage;
    const SystemLanguage language = DeviceLanguage::FromLocale(runLanguage);
    // Unknown has to be caught here: passed on, it would make the lookup ask the device and return
    // that language as if it had been requested. A locale read as German gives "de"; one read as
    // Finnish gives "fi", which InitLanguagesCommand then turns down as unsupported.
    return language == SystemLanguage::Unknown ? std::string{} : Get2LetterISOCodeFromSystemLanguage(language);
}

} // namespace lw
