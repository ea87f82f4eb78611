/*
 * Finds font files, opens each face at most once and builds the ordered list of fonts for a
 * language and style. Chain asks Load for each candidate and leaves out those that are missing;
 * both remember their results. _fonts owns the fonts, while _loaded and the chains hold plain
 * pointers into it.
 */
#include "engine/render/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Font.h"

namespace lw {

namespace {

// Tried in this order, after the game's own resources; the first directory that has the file wins.
const char* SYSTEM_DIRS[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/noto",
                             "/usr/share/fonts/truetype/tlwg", "/usr/share/fonts/truetype/noto",
                             "/usr/local/share/fonts"};

// Faces of the Noto CJK collection.
enum CjkFace { JP = 0, KR = 1, SC = 2, TC = 3 };

} // namespace

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&_library) != 0) {
        Log::Error("[FontLibrary] Cannot start FreeType");
        _library = nullptr;
    }
}

FontLibrary::~FontLibrary() {
    // The fonts must go before FreeType is shut down, because their destructors still release
    // faces of this library.
    _chains.clear();
    _loaded.clear();
    _fonts.clear();
    if (_library) FT_Done_FreeType(_library);
}

Font* FontLibrary::Load(const std::string& file, int face) {
    std::string key = file + "#" + std::to_string(face);
    // A null from an earlier failure is returned as well, so a missing font is searched for and
    // reported once.
    for (auto& [k, f] : _loaded)
        if (k == key) return f;
    Font* result = nullptr;
    if (_library) {
        std::string path = Resources::FindFile("fonts/" + file);
        for (const char* dir : SYSTEM_DIRS) {
            if (!path.empty()) break;
            auto p = std::filesystem::path(dir) / file;
            if (std::filesystem::exists(p)) path = p.string();
        }
        if (path.empty()) {
            Log::Warning("[FontLibrary::Load] Font {0} is not installed", file);
        } else if (auto f = Font::Open(_library, path, face, static_cast<int>(_fonts.size()) + 1)) {
            // Ids count from 1 in the order of opening.
            result = f.get();
            _fonts.push_back(std::move(f));
        }
    }
    _loaded.emplace_back(key, result);
    return result;
}

const std::vector<Font*>& FontLibrary::Chain(const std::string& language, FontStyle style) {
    bool bold = style == FontStyle::Bold;
    std::string key = language + (bold ? "/b" : "/n");
    if (auto it = _chains.find(key); it != _chains.end()) return it->second;

    std::string lang = language;
    std::vector<int> cjk;
    // Chinese, Japanese and Korean share code points for characters they draw differently, so the
    // language's own face comes first.
    if (lang == "ja")
        cjk = {JP, SC, TC, KR};
    else if (lang == "ko")
        cjk = {KR, SC, TC, JP};
    else if (lang == "zh-Hant" || lang == "zh-TW" || lang == "zh-HK" || lang == "zh-Hanst")
        cjk = {TC, SC, JP, KR};
    else if (lang.rfind("zh", 0) == 0)
        cjk = {SC, TC, JP, KR};
    else
        cjk = {SC, JP, KR, TC};

    std::vector<Font*> chain;
    auto add = [&](Font* f) {
        if (f) chain.push_back(f);
    };
    add(Load(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", 0));
    // Thai puts its font ahead of the CJK faces, other languages put it last: "th" gives DejaVu,
    // Loma, SC, JP, KR, TC.
    if (lang == "th") add(Load(bold ? "Loma-Bold.ttf" : "Loma.ttf", 0));
    for (int face : cjk)
        add(Load(bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc", face));
    if (lang != "th") add(Load(bold ? "Loma-Bold.ttf" : "Loma.ttf", 0));
    if (chain.empty()) Log::Error("[FontLibrary::Chain] No font at all for {0}", language);
    // An empty chain is stored too, so its error appears once per language and style.
    return _chains.emplace(key, std::move(chain)).first->second;
}

} // namespace lw
