/*
 * Keeps the translated texts in one static table, by language code and then by text id, and looks
 * them up under the current language. InjectLanguage fills the table, SetCurrent selects the part
 * that is read, and GetText asks HasText before it touches the maps. SetCurrent does not raise
 * OnLanguageChanged, so the code that switches the language has to do it.
 */
#include "game/state/Language.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "game/core/Singleton.h"

namespace lw {

Language& Language::Instance() {
    return Singleton::Get<Language>();
}

bool Language::IsSupported(const std::string& code) {
    return std::find(supportedLanguages.begin(), supportedLanguages.end(), code) != supportedLanguages.end();
}

std::string Language::SetCurrent(const std::string& locale) {
    currentLanguage = IsSupported(locale) ? locale : DEFAULT_LANGUAGE;
    return currentLanguage;
}

void Language::InjectLanguage(const std::string& language, std::map<std::string, std::string> values) {
    languageKeys[language] = std::move(values);
}

bool Language::HasText(const std::string& key) const {
    auto lang = languageKeys.find(currentLanguage);
    if (lang == languageKeys.end()) return false;
    auto it = lang->second.find(key);
    return it != lang->second.end() && !it->second.empty();
}

static void LogCallStack() {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    if (!names) return;
    std::string stack;
    // Starts at 1 to leave out the frame of this function itself.
    for (int i = 1; i < n; ++i) {
        stack += "\n  at ";
        stack += names[i];
    }
    // backtrace_symbols returns a single allocated block, so this one call releases the array and
    // its strings.
    std::free(names);
    Log::Info("[Language::GetText] Call stack:{0}", stack);
}

std::string Language::GetText(const std::string& key, const std::map<std::string, std::string>& replacements) const {
    if (key.empty()) return {};
    if (!HasText(key)) {
        Log::Warning("[Language::GetText] Failed to find text for id={0}", key);
        LogCallStack();
        return {};
    }
    // at() finds both keys, because HasText has just checked them.
    std::string text = languageKeys.at(currentLanguage).at(key);
    for (const auto& [name, value] : replacements) {
        const std::string placeholder = "${" + name + "}";
        // The search goes on behind the inserted value, so a value that contains its own
        // placeholder is not expanded again and the loop ends. With n = "12", "${n} of ${n}"
        // becomes "12 of 12".
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

} // namespace lw
