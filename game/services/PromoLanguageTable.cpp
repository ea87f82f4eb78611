/*
 * Maps a device language to the page's language code, with the codes for Chinese supplied by the
 * caller.
 */
#include "game/services/PromoLanguageTable.h"

#include <map>

namespace lw {

std::string PromoLanguageCode(SystemLanguage language, const ChineseCodes& chinese) {
    using L = SystemLanguage;
    // Built once, on the first call. Hebrew and Indonesian use the older codes "iw" and "in"
    // instead of "he" and "id", so the reader of the result has to expect those.
    static const std::map<SystemLanguage, const char*> codes = {
        {L::Afrikaans, "af"},  {L::Arabic, "ar"},     {L::Basque, "eu"},        {L::Belarusian, "by"},
        {L::Bulgarian, "bg"},  {L::Catalan, "ca"},    {L::Czech, "cs"},         {L::Danish, "da"},
        {L::Dutch, "nl"},      {L::English, "en"},    {L::Estonian, "et"},      {L::Faroese, "fo"},
        {L::Finnish, "fi"},    {L::French, "fr"},     {L::German, "de"},        {L::Greek, "el"},
        {L::Hebrew, "iw"},     {L::Hungarian, "hu"},  {L::Icelandic, "is"},     {L::Indonesian, "in"},
        {L::Italian, "it"},    {L::Japanese, "ja"},   {L::Korean, "ko"},        {L::Latvian, "lv"},
        {L::Lithuanian, "lt"}, {L::Norwegian, "no"},  {L::Polish, "pl"},        {L::Portuguese, "pt"},
        {L::Romanian, "ro"},   {L::Russian, "ru"},    {L::SerboCroatian, "sh"}, {L::Slovak, "sk"},
        {L::Slovenian, "sl"},  {L::Spanish, "es"},    {L::Swedish, "sv"},       {L::Thai, "th"},
        {L::Turkish, "tr"},    {L::Ukrainian, "uk"},  {L::Vietnamese, "vi"},
    };
    // The three Chinese values have no row in the table, so without these tests they would fall
    // through to the default "en", as a language missing from the table does.
    if (language == L::Chinese) return chinese.plain;
    if (language == L::ChineseSimplified) return chinese.simplified;
    if (language == L::ChineseTraditional) return chinese.traditional;
    auto it = codes.find(language);
    return it == codes.end() ? "en" : it->second;
}

} // namespace lw
