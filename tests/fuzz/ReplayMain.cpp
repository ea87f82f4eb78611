// Runs saved inputs through the fuzz targets once: "lw_fuzz_replay TARGET PATH..." where each PATH is a file or
// a folder (read recursively). This is how the seed corpora are replayed by the regular build and its tests;
// the long searches are the libFuzzer programs of the fuzz build.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTarget.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    auto& targets = lw::fuzz::Targets();
    if (argc < 3 || !targets.count(argv[1])) {
        std::fprintf(stderr, "usage: lw_fuzz_replay TARGET PATH...\ntargets:");
        for (auto& [name, body] : targets) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    lw::fuzz::QuietLog();
    const lw::fuzz::Body body = targets.at(argv[1]);
    std::vector<fs::path> files;
    for (int i = 2; i < argc; ++i) {
        const fs::path p = argv[i];
        if (fs::is_directory(p)) {
            for (const auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        } else if (fs::is_regular_file(p)) {
            files.push_back(p);
        } else {
            std::fprintf(stderr, "lw_fuzz_replay: no input at %s\n", p.c_str());
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%s: %zu inputs replayed\n", argv[1], files.size());
    return files.empty() ? 1 : 0;
}
