#pragma once
// Language: the language in effect and the translated texts by id.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace lw {

class Language {
public:
    static constexpr const char* DEFAULT_LANGUAGE = "en";

    static Language& Instance();

    const std::string& GetCurrent() const { return currentLanguage; }
    /// Sets a supported code, anything else falls back to "en"; returns the code set.
    std::string SetCurrent(const std::string& locale);
    /// The translations of language, replacing earlier ones.
    void InjectLanguage(const std::string& language, std::map<std::string, std::string> values);
    /// Translations for the current language are loaded, hold key, and the text is not empty.
    bool HasText(const std::string& key) const;
    /// The text for key with every "${name}" of replacements filled in; the empty text (logged, with the call
    /// stack) when there is none. The empty key gives the empty text without a word.
    std::string GetText(const std::string& key, const std::map<std::string, std::string>& replacements = {}) const;

    static bool IsSupported(const std::string& code);

    std::string currentLanguage = DEFAULT_LANGUAGE;
    static inline std::map<std::string, std::map<std::string, std::string>> languageKeys;
    static inline const std::vector<std::string> supportedLanguages = {"en", "de", "es", "fr", "it", "nl", "pt",
                                                                       "sv", "tr", "zh", "ru", "ja", "ko"};
    /// Raised after every change of language.
    static inline Event<> OnLanguageChanged;
};

} // namespace lw
