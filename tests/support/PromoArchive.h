#pragma once
// Builds ZIP archives for the cross-promotion tests: the sample page of tests/data/promo (our own words and
// art) packed under "Data/", and hand-made archives with any entry names, links included.

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lw::test {

struct ZipEntry {
    std::string name;
    std::string content;
    /// Stored as a symbolic link whose target is content.
    bool link = false;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string MakeZip(const std::vector<ZipEntry>& entries) {
    const auto path = std::filesystem::temp_directory_path() / ("lw-zip-" + std::to_string(::getpid()) + ".zip");
    std::filesystem::remove(path);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const ZipEntry& e : entries) {
        if (!e.name.empty() && e.name.back() == '/') {
            zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
        const zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (e.link) zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    zip_close(z);
    std::string bytes = ReadAll(path);
    std::filesystem::remove(path);
    return bytes;
}

/// The sample page's files as entries under "Data/", with a line of text that names the version.
inline std::vector<ZipEntry> SamplePageEntries(const std::string& version = "") {
    std::vector<ZipEntry> entries{{"Data/", ""}};
    const std::filesystem::path root = std::filesystem::path(LW_TEST_DATA) / "promo" / "Data";
    for (const auto& f : std::filesystem::recursive_directory_iterator(root)) {
        // The pictures' drawing sources stay out: the page shows the PNGs made from them.
        if (!f.is_regular_file() || f.path().extension() == ".svg") continue;
        std::string content = ReadAll(f.path());
        const std::string rel = std::filesystem::relative(f.path(), root).generic_string();
        if (!version.empty() && rel == "index.html")
            content.replace(content.find("</body>"), 7, "<p>" + version + "</p></body>");
        entries.push_back({"Data/" + rel, content});
    }
    return entries;
}

inline std::string SampleArchive(const std::string& version = "") { return MakeZip(SamplePageEntries(version)); }

} // namespace lw::test
