// lw_artbake: rasterises the SVGs of one art folder and packs them into <out>/<atlas>.png and <atlas>.json.
//
//   lw_artbake --atlas assets/art/gameplay --out build/assets/art [--name gameplay] [--jobs N]

#include "tools/artbake/AtlasBaker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <thread>

// Exit codes: 0 on success, 1 when the bake throws, 2 for a bad command line.
int main(int argc, char** argv) {
    std::filesystem::path atlasDir;
    std::filesystem::path outDir;
    std::string name;
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // job and caps the default at eight.
    int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option in last place has no value, so it falls through to the usage message just like
        // an unknown one.
        const bool hasValue = i + 1 < argc;
        if (arg == "--atlas" && hasValue) {
            atlasDir = argv[++i];
        } else if (arg == "--out" && hasValue) {
            outDir = argv[++i];
        } else if (arg == "--name" && hasValue) {
            name = argv[++i];
        } else if (arg == "--jobs" && hasValue) {
            // atoi gives 0 for text that is not a number, which becomes one job.
            jobs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::cerr << "usage: lw_artbake --atlas DIR --out DIR [--name NAME] [--jobs N]\n";
            return 2;
        }
    }
    if (atlasDir.empty() || outDir.empty()) {
        std::cerr << "usage: lw_artbake --atlas DIR --out DIR [--name NAME] [--jobs N]\n";
        return 2;
    }
    if (name.empty()) {
        // A trailing slash leaves the filename empty after normalising, so "art/gameplay/" takes
        // its name from the parent path, "art/gameplay", and still yields "gameplay".
        name = atlasDir.lexically_normal().filename().string();
        if (name.empty()) {
            name = atlasDir.lexically_normal().parent_path().filename().string();
        }
    }
    try {
        artbake::AtlasBaker baker(atlasDir, name, jobs);
        const artbake::BakeStats stats = baker.Bake(outDir);
        std::printf("lw_artbake: %s: %d sprites, %dx%d, %.2f s\n", name.c_str(), stats.spriteCount, stats.width,
                    stats.height, stats.seconds);
    } catch (const std::exception& e) {
        std::cerr << "lw_artbake: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
