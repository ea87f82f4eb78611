#pragma once
// FontLibrary: the fonts the game draws text with and the fallback chain per language. Every character
// takes the first font of the chain that has it, so Latin and Cyrillic come from DejaVu Sans, Han
// characters from the Noto CJK face of the language (Japanese, Korean, Simplified or Traditional Chinese)
// and Thai from Loma. Font files are looked up under the game's fonts/ resources first, then in the
// system font folders. Also owns the glyph atlas shared by all text.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlyphAtlas.h"

struct FT_LibraryRec_;

namespace lw {

class Font;

enum class FontStyle { Normal, Bold };

class FontLibrary final {
public:
    static FontLibrary& Get();
    ~FontLibrary();

    /// Fonts in fallback order for a language code ("en", "ja", "zh", "zh-Hant", "th", ...).
    const std::vector<Font*>& Chain(const std::string& language, FontStyle style = FontStyle::Normal);
    GlyphAtlas& Atlas() { return _atlas; }

private:
    FontLibrary();
    Font* Load(const std::string& file, int face);

    FT_LibraryRec_* _library = nullptr;
    std::vector<std::unique_ptr<Font>> _fonts;
    std::vector<std::pair<std::string, Font*>> _loaded;
    std::map<std::string, std::vector<Font*>> _chains;
    GlyphAtlas _atlas;
};

} // namespace lw
