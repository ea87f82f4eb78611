/*
 * Unpacks an archive in two passes over one read-only handle. The first pass checks names, links,
 * file count and declared sizes, and collects the entries to write; the second creates folders and
 * streams each file out in chunks, holding it to its declared size. The first problem in either
 * pass ends the work with a reason in error.
 */
#include "engine/platform/ZipArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace lw {

bool ZipArchive::IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    // The unsigned type matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // fail the control character test.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    size_t at = 0;
    // The <= lets the loop visit the empty segment after a final '/'. "a/b/" yields "a", "b" and
    // an empty last segment, and passes; "a//b" has its empty segment in the middle and is
    // refused.
    while (at <= name.size()) {
        size_t end = name.find('/', at);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(at, end - at);
        const bool last = end == name.size();
        // A directory entry ends in '/', which leaves one empty segment at the end.
        if (segment.empty() && !last) return false;
        if (segment == "." || segment == "..") return false;
        at = end + 1;
    }
    return true;
}

namespace {

struct ZipCloser {
    // Discarding closes the archive without trying to write changes back.
    void operator()(zip_t* z) const { zip_discard(z); }
};

bool IsLink(zip_t* zip, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip, index, 0, &opsys, &attributes) != 0) return false;
    if (opsys != ZIP_OPSYS_UNIX) return false;
    // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 shifts down to 0xA1FF,
    // octal 120777, a symbolic link.
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    return S_ISLNK(mode);
}

bool Inside(const std::filesystem::path& root, const std::filesystem::path& target) {
    auto r = root.lexically_normal().string(), t = target.lexically_normal().string();
    // The added slash stops a sibling from matching as a prefix: "/data/mod2/x" starts with
    // "/data/mod" but not with "/data/mod/".
    if (!r.empty() && r.back() != '/') r += '/';
    return t.rfind(r, 0) == 0;
}

} // namespace

// Files written before a failure stay on disk, so after false the caller should treat the
// destination as incomplete.
bool ZipArchive::Extract(const std::filesystem::path& zipPath, const std::filesystem::path& destination,
                         const Options& options, std::string& error) {
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = std::string("cannot open the archive: ") + zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    std::error_code ec;
    // Links in the destination are resolved once here, so that later comparisons start from the
    // real folder.
    const std::filesystem::path root = std::filesystem::weakly_canonical(destination, ec);
    if (ec) {
        error = "no destination folder";
        return false;
    }

    struct Entry {
        zip_uint64_t index;
        std::string name;
        zip_uint64_t size;
        bool directory;
    };
    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    int files = 0;
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip marks which fields it filled in. The size is required because both the total
        // limit and the write loop depend on it.
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            error = "unreadable entry " + std::to_string(i);
            return false;
        }
        std::string name = st.name;
        if (!IsSafeEntryName(name)) {
            error = "refused entry name " + name;
            return false;
        }
        if (IsLink(zip.get(), static_cast<zip_uint64_t>(i))) {
            error = "refused link " + name;
            return false;
        }
        const bool directory = name.back() == '/';
        if (!directory) {
            ++files;
            total += st.size;
        }
        // Exactly the limit is still allowed: with 512, the 513th file is refused.
        if (files > options.limits.maxFiles) {
            error = "more than " + std::to_string(options.limits.maxFiles) + " files";
            return false;
        }
        if (total > options.limits.maxTotalBytes) {
            error = "more than " + std::to_string(options.limits.maxTotalBytes) + " bytes unpacked";
            return false;
        }
        // Coming after the checks, a skipped entry still counts towards both limits and can still
        // cause a refusal.
        if (options.skip && options.skip(name)) continue;
        entries.push_back({static_cast<zip_uint64_t>(i), std::move(name), st.size, directory});
    }

    std::vector<char> buffer(64 * 1024);
    for (const Entry& e : entries) {
        const std::filesystem::path target = root / std::filesystem::path(e.name);
        bool ok = Inside(root, target);
        if (ok && e.directory) {
            std::filesystem::create_directories(target, ec);
            ok = !ec;
        } else if (ok) {
            std::filesystem::create_directories(target.parent_path(), ec);
            // A folder made by an earlier entry must not lead elsewhere.
            ok = !ec && Inside(root, std::filesystem::weakly_canonical(target.parent_path(), ec)) && !ec;
            zip_file_t* in = ok ? zip_fopen_index(zip.get(), e.index, 0) : nullptr;
            std::FILE* out = in ? std::fopen(target.c_str(), "wb") : nullptr;
            // If either handle failed to open, the loop is not entered, and the code below closes
            // whichever one did open.
            ok = in && out;
            zip_uint64_t written = 0;
            while (ok) {
                const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
                // A negative count is a read or checksum error, zero is the end of the entry.
                if (n < 0) ok = false;
                if (n <= 0) break;
                written += static_cast<zip_uint64_t>(n);
                // The size is compared before writing, so surplus bytes never reach the disk. An
                // entry declaring 100000 bytes may arrive as 65536 and 34464; one further byte
                // fails it.
                if (written > e.size || std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out) != static_cast<size_t>(n))
                    ok = false;
            }
            // An entry that ends short of its declared size fails too.
            if (ok && written != e.size) ok = false;
            // Closing flushes buffered data, so a full disk may show up only here.
            if (out && std::fclose(out) != 0) ok = false;
            if (in) zip_fclose(in);
        }
        // Called before the failure return, so the listener also hears of the entry that failed.
        // Skipped entries are not reported.
        if (options.onEntry) options.onEntry(e.name, ok);
        if (!ok) {
            error = "cannot extract " + e.name;
            return false;
        }
    }
    return true;
}

} // namespace lw
