#include "engine/platform/LinkOpener.h"

#include <SDL_error.h>
#include <SDL_misc.h>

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

void LinkOpener::Open(const std::string& url) {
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
