// lw_levelbake: assembles level sources into level scenes.
//   lw_levelbake OUT_DIR SOURCE.json [SOURCE.json ...]
// Writes OUT_DIR/<id>.json for each source and a summary line per level; exits 1 when a source has errors.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/world/LevelAssembler.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lw_levelbake OUT_DIR SOURCE.json...\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path src = argv[i];
        std::ifstream in(src);
        auto j = nlohmann::json::parse(in, nullptr, false);
        std::string name = src.stem().string();
        if (j.is_discarded()) {
            std::fprintf(stderr, "%s: not valid JSON\n", src.c_str());
            ++failures;
            continue;
        }
        lw::LevelAssembly level = lw::AssembleLevel(j, name);
        for (auto& e : level.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
        if (!level.errors.empty()) ++failures;
        std::filesystem::path dest = out / (level.scene.value("name", name) + ".json");
        std::ofstream(dest) << level.scene.dump(1) << '\n';
        std::printf("level %s: %.0f units\n", name.c_str(), level.length);
    }
    return failures ? 1 : 0;
}
