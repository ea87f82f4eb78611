/*
 * Keeps the map from target name to body that registrations fill, and gives the targets a
 * temporary folder of their own for input that must be read from a file. WriteFile puts the bytes
 * below that folder; UseTempRootFirst then places it ahead of the game's resource roots, so a load
 * by relative path meets the input first.
 */
#include "tests/fuzz/FuzzTarget.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace lw::fuzz {

namespace fs = std::filesystem;

// A function-local static is built on first use, so registrations run by static initialisers of
// other source files find the map ready in whatever order they run.
static std::map<std::string, Body>& Registry() {
    static std::map<std::string, Body> targets;
    return targets;
}

bool Register(const char* name, Body body) {
    Registry()[name] = body;
    return true;
}

const std::map<std::string, Body>& Targets() { return Registry(); }

const std::string& TempRoot() {
    static const std::string root = [] {
        std::string pattern = (fs::temp_directory_path() / "lw-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        // Gone when the process ends normally; a crash leaves it for a look.
        static struct Remover {
            std::string path;
            ~Remover() {
                // The error_code overload keeps a failed removal from throwing out of a
                // destructor.
                std::error_code ec;
                fs::remove_all(path, ec);
            }
        } remover{pattern};
        return pattern;
    }();
    return root;
}

std::string WriteFile(const std::string& relative, const uint8_t* data, size_t size) {
    const fs::path path = fs::path(TempRoot()) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path.string();
}

void UseTempRootFirst() {
    // Captured on the first call only; reading the roots again later would pick up the temporary
    // folder as a game root.
    static const std::vector<std::string> gameRoots = Resources::Roots();
    std::vector<std::string> roots{TempRoot()};
    roots.insert(roots.end(), gameRoots.begin(), gameRoots.end());
    Resources::SetRoots(std::move(roots));
}

void QuietLog() { Log::SetStderrEnabled(false); }

} // namespace lw::fuzz
