/*
 * Checks an address and then passes it to one of two places: the installed handler if there is
 * one, or SDL. The check comes first, so a handler sees only addresses that passed it. The handler
 * is process-wide and set without a lock, so it has to be in place before Open runs on another
 * thread.
 */
#include "engine/platform/LinkOpener.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lw {

namespace {
std::function<void(const std::string&)>& Handler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}
} // namespace

void LinkOpener::SetHandler(std::function<void(const std::string&)> handler) {
    Handler() = std::move(handler);
}

bool LinkOpener::IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        const std::string s = scheme;
        if (url.size() <= s.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        return true;
    };
    size_t hostStart = startsWith("https://") ? 8 : startsWith("http://") ? 7 : 0;
    if (hostStart == 0) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    const char first = url[hostStart];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

void LinkOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("[LinkOpener] Refused to open {0}: only http and https addresses leave the game", url);
        return;
    }
    if (Handler()) {
        Handler()(url);
        return;
    }
    Log::Info("[LinkOpener] Opening {0}", url);
    if (Engine::Exists() && Engine::Get().Settings().headless) return;
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning("[LinkOpener] Could not open {0}: {1}", url, std::string(SDL_GetError()));
}

} // namespace lw
