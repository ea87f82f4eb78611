#pragma once
// Opens web and store addresses in the platform's browser or store application.

#include <functional>
#include <string>

namespace lw {

class LinkOpener final {
public:
    /// Opens url; headless runs and tests only log it (or hand it to the handler set below).
    static void Open(const std::string& url);
    /// Replaces the platform call (tests); an empty handler goes back to the platform.
    static void SetHandler(std::function<void(const std::string&)> handler);
};

} // namespace lw
