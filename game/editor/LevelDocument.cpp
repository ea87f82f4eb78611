/*
 * Keeps a level's parsed JSON source beside the exact text it was read from. Load fills the two
 * together, Text formats the edited tree against that text, and Save makes what it wrote the new
 * reference. Expanded and Assemble work on plain JSON copies, so the source stays as it is.
 */
#include "game/editor/LevelDocument.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "game/editor/SourceFormat.h"
#include "game/world/LevelCourse.h"

namespace lw {

namespace fs = std::filesystem;

namespace {
// Level sources nest a handful of levels; anything far deeper is refused before the recursive writers see it.
bool TooDeep(const SourceJson& v, int depth) {
    // The root is depth 0, so 49 levels down is the first depth refused.
    if (depth > 48) return true;
    if (v.is_structured())
        for (const auto& child : v)
            if (TooDeep(child, depth + 1)) return true;
    return false;
}
} // namespace

bool LevelDocument::Load(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    SourceJson parsed = SourceJson::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = path.string() + " is not a level source (a JSON object)";
        return false;
    }
    if (TooDeep(parsed, 0)) {
        error = path.string() + " nests deeper than a level source does";
        return false;
    }
    // Assigned only after the checks above, so a refused file leaves the open document as it was.
    _path = path;
    _source = std::move(parsed);
    // Parsing has used up the stream; its end state must be cleared before the same bytes are read
    // again as text.
    in.clear();
    in.seekg(0);
    std::stringstream text;
    text << in.rdbuf();
    _original = text.str();
    return true;
}

std::string LevelDocument::Text() const { return FormatSource(_source, _original); }

bool LevelDocument::Save(std::string& error) {
    if (_path.empty()) {
        error = "the level has no file";
        return false;
    }
    fs::path temp = _path;
    temp += ".saving";
    const std::string text = Text();
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The temporary file stands in the same folder, so the rename swaps the whole file in at once.
    fs::rename(temp, _path, ec);
    if (ec) {
        error = "cannot replace " + _path.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    _original = text;
    return true;
}

std::string LevelDocument::LevelId() const {
    if (auto it = _source.find("id"); it != _source.end() && it->is_string()) return it->get<std::string>();
    return _path.stem().string();
}

nlohmann::json LevelDocument::Plain(const SourceJson& source) { return nlohmann::json::parse(source.dump()); }

nlohmann::json LevelDocument::Expanded() const {
    nlohmann::json plain = Plain(_source);
    std::vector<std::string> errors;
    ExpandCourse(plain, LevelId(), errors);
    return plain;
}

LevelAssembly LevelDocument::Assemble() const { return AssembleLevel(Plain(_source), LevelId()); }

} // namespace lw
