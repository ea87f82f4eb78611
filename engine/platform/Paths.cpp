/*
 * Chooses the directory for saved data and creates it on request. An override wins; otherwise the
 * environment, the password database and finally the working directory are tried in turn. The
 * choice is made again on each call, so a changed override or environment variable takes effect at
 * once.
 */
#include "engine/platform/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace lw {
namespace {

constexpr const char* APP_DIRECTORY = "lanternwing";

std::mutex& OverrideMutex() {
  static std::mutex mutex;
  return mutex;
}

std::filesystem::path& Override() {
  static std::filesystem::path path;
  return path;
}

std::filesystem::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') {
    return home;
  }
  // Services and some sandboxes run without HOME; the password database still knows it.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

std::filesystem::path PlatformDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are invalid for XDG variables and are ignored.
  if (xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / APP_DIRECTORY;
  }
  const std::filesystem::path home = HomeDirectory();
  if (home.empty()) {
    // The error_code overload does not throw; if the working directory cannot be read, the result
    // is the relative path "lanternwing".
    std::error_code error;
    return std::filesystem::current_path(error) / APP_DIRECTORY;
  }
  return home / ".local" / "share" / APP_DIRECTORY;
}

}  // namespace

std::filesystem::path DataDirectory() {
  std::filesystem::path directory;
  {
    // The lock covers only the copy of the override, so the slower file system work below does not
    // hold up SetDataDirectory.
    std::lock_guard lock(OverrideMutex());
    directory = Override();
  }
  if (directory.empty()) {
    directory = PlatformDataDirectory();
  }
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    Log::Error("[Paths] Could not create the data directory {0}: {1}", directory.string(), error.message());
  }
  return directory;
}

void SetDataDirectory(const std::filesystem::path& path) {
  std::lock_guard lock(OverrideMutex());
  Override() = path;
}

}  // namespace lw
