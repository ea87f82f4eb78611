#pragma once
// Opens web and store addresses in the platform's browser or store application.

#include <functional>
#include <string>

namespace lw {

class LinkOpener final {
public:
    /// Opens url with the platform's own opener (never through a shell). Only http and https addresses are
    /// opened; anything else is refused and logged. Headless runs only log it; tests may take it (SetHandler).
    static void Open(const std::string& url);
    /// True for an http:// or https:// address with a host and no control characters or spaces.
    static bool IsWebAddress(const std::string& url);
    /// Replaces the platform call (tests); an empty handler goes back to the platform.
    static void SetHandler(std::function<void(const std::string&)> handler);
};

} // namespace lw
