#pragma once
// The application's identity as the build sets it.

namespace lw {

struct AppInfo final {
    /// The version text ("0.1.0").
    static const char* Version() { return LW_APP_VERSION; }
    /// The package identifier the stores know the game by.
    static const char* PackageId() { return LW_PACKAGE_ID; }
};

} // namespace lw
