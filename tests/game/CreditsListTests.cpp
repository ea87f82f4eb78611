// The credits name every package the README's dependency table lists: a library or tool added to the build
// without its line (and licence) in the credits fails here, by its package name.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Resources.h"
#include "tests/support/EngineFixture.h"

namespace lw::test {
namespace {

// Cross-checks two documents: the lines of the credits JSON are joined into one text, and the
// README is scanned row by row for package names. Each name found is translated through a fixed
// map into the wording the credits use, which is then searched for in that text. A new package
// therefore needs both a map entry and a credits line, and each omission has its own failure
// message.
class CreditsList : public EngineFixture {};

TEST_F(CreditsList, EveryPackageOfTheDependencyTableHasItsLineInTheCredits) {
    // Each package, and what its line in the credits names.
    const std::map<std::string, std::string> named = {
        {"libsdl2-dev", "SDL2"}, {"libegl-mesa0", "Mesa"}, {"libgl1-mesa-dri", "Mesa"}, {"libbox2d-dev", "Box2D"},
        {"libopenal-dev", "OpenAL Soft"}, {"libsndfile1-dev", "libsndfile"}, {"libavformat-dev", "libavformat"},
        {"libavcodec-dev", "libavcodec"}, {"libswscale-dev", "libswscale"}, {"libavutil-dev", "libavutil"},
        {"libswresample-dev", "libswresample"}, {"libfreetype-dev", "FreeType"}, {"libharfbuzz-dev", "HarfBuzz"},
        {"fonts-noto-cjk", "Noto Sans CJK"}, {"fonts-dejavu-core", "DejaVu Sans"}, {"fonts-thai-tlwg", "TLWG"},
        {"librsvg2-dev", "librsvg"}, {"libpng-dev", "libpng"}, {"libzstd-dev", "Zstandard"},
        {"nlohmann-json3-dev", "nlohmann/json"}, {"libsqlite3-dev", "SQLite"}, {"libcurl4-openssl-dev", "libcurl"},
        {"libzip-dev", "libzip"}, {"liblitehtml-dev", "litehtml"}, {"libimgui-dev", "Dear ImGui"},
        {"libgtest-dev", "GoogleTest"}, {"libgmock-dev", "GoogleTest"}, {"libbenchmark-dev", "Google Benchmark"},
        {"libssl-dev", "OpenSSL"}, {"espeak-ng", "eSpeak NG"}, {"fluidsynth", "FluidSynth"},
        {"fluid-soundfont-gm", "Fluid R3"}, {"ffmpeg", "FFmpeg command line"}, {"sox", "SoX"},
        {"festival", "Festival"}, {"festvox-us-slt-hts", "us-slt"}, {"ccache", "ccache"}, {"xvfb", "Xvfb"},
        {"clang", "Clang"}, {"libclang-rt-14-dev", "Clang"},
    };
    auto credits = Resources::LoadJson("config/credits");
    ASSERT_TRUE(credits);
    std::string text;
    // Every line ends in a newline, so a name cannot be matched across the end of one line and the
    // start of the next.
    for (const auto& section : (*credits)["sections"])
        for (const auto& line : section["lines"]) text += line.get<std::string>() + "\n";

    std::ifstream readme(std::string(LW_SOURCE_ASSETS) + "/../README.md");
    ASSERT_TRUE(readme) << "the README beside the assets";
    std::string line;
    bool inTable = false;
    int packages = 0;
    // Package names in the table's second column: Debian names, lower case, with a dash.
    const std::regex package("(^|[ ,(])([a-z0-9][a-z0-9.+]*-[a-z0-9.+-]*[a-z0-9]|ffmpeg|sox|ccache|xvfb|clang|festival|fluidsynth)(?=$|[ ,)])");
    while (std::getline(readme, line)) {
        // Each "## " heading sets the flag afresh: the exact dependency heading turns it on and
        // the next one turns it off. Deeper headings such as "### " do not match the prefix and
        // leave it alone.
        if (line.rfind("## ", 0) == 0) inTable = line == "## Dependencies (Debian 12 packages)";
        if (!inTable || line.rfind("| ", 0) != 0 || line.find("---") != std::string::npos) continue;
        std::stringstream cells(line);
        std::string need, column;
        // A row begins with the separator, so the first read yields the nothing before it and the
        // second overwrites that with the first cell. For "| Window | libsdl2-dev |" column ends
        // up as " libsdl2-dev ".
        std::getline(cells, need, '|');
        std::getline(cells, need, '|');
        std::getline(cells, column, '|');
        // The pattern only looks ahead at the separator after a name and does not consume it, so
        // in "ccache xvfb" the one space can end the first match and begin the second.
        for (std::sregex_iterator it(column.begin(), column.end(), package), end; it != end; ++it) {
            const std::string name = (*it)[2];
            // Only names that start with "zip" are skipped; libzip-dev starts with "lib" and is
            // still checked.
            if (name.rfind("zip", 0) == 0) continue; // libzip's own command-line tools, for its CMake package
            ++packages;
            auto n = named.find(name);
            if (n == named.end()) {
                // Recording the failure and going on lists all unmapped packages in one run, and
                // keeps the end iterator from being dereferenced below.
                ADD_FAILURE() << name << " is in the dependency table but not in this test's list of credit lines";
                continue;
            }
            // This is a plain substring search, and packages may share a line: libgtest-dev and
            // libgmock-dev are both satisfied by "GoogleTest".
            EXPECT_NE(text.find(n->second), std::string::npos) << name << ": the credits have no line for " << n->second;
        }
    }
    // Guards against an empty pass: if the heading were reworded, inTable would stay false, no
    // name would be checked and the loop would report nothing.
    EXPECT_GT(packages, 30) << "the dependency table was read";
}

} // namespace
} // namespace lw::test
