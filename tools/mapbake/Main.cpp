// lw_mapbake: builds the world map scene from the level list and the map's layout.
//   lw_mapbake OUT.json LEVEL_LIST.json LAYOUT.json
// Exits 1 when a source has errors (the scene is still written with what could be used).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/ui/WorldmapAssembler.h"

namespace {
nlohmann::json Read(const char* path, bool& ok) {
    std::ifstream in(path);
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        std::fprintf(stderr, "%s: not valid JSON\n", path);
        ok = false;
    }
    return j;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: lw_mapbake OUT.json LEVEL_LIST.json LAYOUT.json\n");
        return 2;
    }
    bool ok = true;
    const nlohmann::json levels = Read(argv[2], ok);
    const nlohmann::json layout = Read(argv[3], ok);
    if (!ok) return 1;
    lw::WorldmapAssembly map = lw::AssembleWorldmap(levels, layout);
    for (const std::string& e : map.errors)
        std::fprintf(stderr, "error: %s\n", e.c_str());
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out.parent_path());
    std::ofstream(out) << map.scene.dump(1) << '\n';
    std::printf("world map: %d buttons in %d worlds\n", map.buttons, map.worlds);
    return map.errors.empty() ? 0 : 1;
}
