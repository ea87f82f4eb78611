// lw_levelbake: assembles level sources into level scenes and checks them with the level lint.
//   lw_levelbake OUT_DIR [--templates DIR] SOURCE.json [SOURCE.json ...]
//     writes OUT_DIR/<id>.json for each source and a summary line per level; exits 1 when a source has an
//     error (assembly or lint). Warnings are printed and do not fail.
//   lw_levelbake OUT_DIR --templates DIR --map MAP.png [--from X --to X] SOURCE.json
//     also draws the level's map (see LevelMap.h).
//   lw_levelbake OUT_DIR --templates DIR --piece-maps DIR SOURCE.json
//     also draws a map of each piece of the course, DIR/<id>_<nn>_<piece>.png, and prints where each lies.
//   lw_levelbake --check-world WORLD.json --scenes DIR [--stamp FILE] SOURCE.json...
//     checks that every entry of the level list has a built scene (a level source or a scene under DIR) or is
//     marked as a stand-in; exits 1 otherwise and writes the stamp file when it passes.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "game/world/LevelAssembler.h"
#include "game/world/LevelLint.h"
#include "tools/levelbake/LevelMap.h"

namespace fs = std::filesystem;

namespace {

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

int CheckWorld(int argc, char** argv) {
    fs::path world, scenes, stamp;
    std::vector<std::string> built;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--check-world") && i + 1 < argc) world = argv[++i];
        else if (!std::strcmp(argv[i], "--scenes") && i + 1 < argc) scenes = argv[++i];
        else if (!std::strcmp(argv[i], "--stamp") && i + 1 < argc) stamp = argv[++i];
        else built.push_back(fs::path(argv[i]).stem().string());
    }
    std::error_code ec;
    if (!scenes.empty())
        for (auto& e : fs::recursive_directory_iterator(scenes, ec))
            if (e.path().extension() == ".json") built.push_back(e.path().stem().string());
    nlohmann::json list = ReadJson(world);
    if (list.is_discarded()) {
        std::fprintf(stderr, "error: %s: not valid JSON\n", world.c_str());
        return 1;
    }
    int errors = 0;
    for (auto& m : lw::LintWorldList(list, built)) {
        std::fprintf(stderr, "%s: %s\n", m.error ? "error" : "warning", m.text.c_str());
        errors += m.error;
    }
    if (errors) return 1;
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !std::strcmp(argv[1], "--check-world")) return CheckWorld(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: lw_levelbake OUT_DIR [--templates DIR] SOURCE.json...\n");
        return 2;
    }
    fs::path out = argv[1];
    fs::path templates, map, pieceMaps;
    float mapFrom = 0, mapTo = 0;
    std::vector<fs::path> sources;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--templates") && i + 1 < argc) templates = argv[++i];
        else if (!std::strcmp(argv[i], "--map") && i + 1 < argc) map = argv[++i];
        else if (!std::strcmp(argv[i], "--piece-maps") && i + 1 < argc) pieceMaps = argv[++i];
        else if (!std::strcmp(argv[i], "--from") && i + 1 < argc) mapFrom = std::strtof(argv[++i], nullptr);
        else if (!std::strcmp(argv[i], "--to") && i + 1 < argc) mapTo = std::strtof(argv[++i], nullptr);
        else sources.push_back(argv[i]);
    }
    fs::create_directories(out);
    lw::LevelLintInput input;
    input.componentExists = [](const std::string& t) { return lw::ComponentRegistry::Has(t); };
    input.findTemplate = [&](const std::string& path) -> std::shared_ptr<const nlohmann::json> {
        // "Prefabs/Level/Thorns" is templates/Level/Thorns.json.
        const std::string prefix = "Prefabs/";
        if (templates.empty() || path.rfind(prefix, 0) != 0 || path.find("..") != std::string::npos) return nullptr;
        fs::path file = templates / (path.substr(prefix.size()) + ".json");
        if (!fs::exists(file)) return nullptr;
        auto j = ReadJson(file);
        return j.is_discarded() ? nullptr : std::make_shared<const nlohmann::json>(std::move(j));
    };
    int failures = 0;
    for (const fs::path& src : sources) {
        auto j = ReadJson(src);
        std::string name = src.stem().string();
        if (j.is_discarded()) {
            std::fprintf(stderr, "error: %s: not valid JSON\n", src.c_str());
            ++failures;
            continue;
        }
        lw::LevelAssembly level = lw::AssembleLevel(j, name);
        int errors = 0;
        for (auto& e : level.errors) {
            std::fprintf(stderr, "error: %s\n", e.c_str());
            ++errors;
        }
        if (!templates.empty())
            for (auto& m : lw::LintLevel(name, level.layout, input)) {
                std::fprintf(stderr, "%s: %s\n", m.error ? "error" : "warning", m.text.c_str());
                errors += m.error;
            }
        if (!map.empty() && !lw::DrawLevelMap(level.layout, map.string(), 8, mapFrom, mapTo)) ++errors;
        if (!pieceMaps.empty()) {
            fs::create_directories(pieceMaps);
            int n = 0;
            for (const lw::LevelPassage& p : level.layout.pieces) {
                char file[160];
                std::snprintf(file, sizeof file, "%s_%02d_%s.png", name.c_str(), ++n, p.kind.c_str());
                lw::DrawLevelMap(level.layout, (pieceMaps / file).string(), 8, p.from - 4, p.to + 4);
                std::printf("piece %s %d %s %.1f %.1f\n", name.c_str(), n, p.kind.c_str(), p.from, p.to);
            }
        }
        if (errors) ++failures;
        fs::path dest = out / (level.scene.value("name", name) + ".json");
        if (errors) fs::remove(dest);
        else std::ofstream(dest) << level.scene.dump(1) << '\n';
        std::printf("level %s: %.0f units, about %.0f s of flight\n", name.c_str(), level.length, level.length / 3.0);
    }
    return failures ? 1 : 0;
}
