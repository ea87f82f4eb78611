#pragma once
// ZipArchive: unpacks a ZIP file from outside into a folder, refusing anything that could write elsewhere.
// The whole central directory is checked before the first byte is written: an entry named with a "..",
// an absolute path, a backslash, a drive letter or a control character, a symbolic link, more files than
// allowed or more bytes in all than allowed rejects the archive as a whole. Entries are then written below
// the folder only, and an entry that inflates to more than it declared fails the unpacking.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lw {

struct ZipLimits {
    /// Files (directories not counted).
    int maxFiles = 512;
    /// Unpacked bytes of all files together.
    std::uint64_t maxTotalBytes = 32ull * 1024 * 1024;
};

class ZipArchive final {
public:
    /// A relative path of plain segments, '/' separated: no "..", no leading '/', no '\', no "C:", no empty or
    /// "." segment in the middle, no control characters.
    static bool IsSafeEntryName(std::string_view name);

    struct Options {
        ZipLimits limits;
        /// Entries for which this answers true are left out (checked, never written).
        std::function<bool(const std::string& name)> skip;
        /// Told of every entry written: its name and whether it was written whole.
        std::function<void(const std::string& name, bool ok)> onEntry;
    };
    /// Unpacks zipPath into destination (which must exist). False with the reason in error when the archive
    /// cannot be read or is refused, or an entry fails; stops at the first failing entry.
    static bool Extract(const std::filesystem::path& zipPath, const std::filesystem::path& destination,
                        const Options& options, std::string& error);
};

} // namespace lw
