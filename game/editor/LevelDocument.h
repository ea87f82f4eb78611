#pragma once
// LevelDocument: one level source open in the editor. It keeps the source's keys in their written order and
// writes it back with the text of every unchanged value as it was in the file (SourceFormat), so a file that was
// opened and saved unchanged is byte for byte the same, and an edit shows in a diff as the lines it touched.

#include <filesystem>
#include <string>

#include "game/editor/EditorCommand.h"
#include "game/world/LevelAssembler.h"

namespace lw {

class LevelDocument final {
public:
    /// Reads a source file; false with a reason in error when it cannot be read or is not a JSON object.
    bool Load(const std::filesystem::path& path, std::string& error);
    /// Writes the source back to its file (through a temporary file, so a failed write keeps the old one).
    bool Save(std::string& error);
    /// The source as Save writes it.
    std::string Text() const;

    const std::filesystem::path& Path() const { return _path; }
    /// The level's id ("id" in the source, else the file's name).
    std::string LevelId() const;
    SourceJson& Source() { return _source; }
    const SourceJson& Source() const { return _source; }

    /// The source with its course expanded into plain entries (what the assembler reads).
    nlohmann::json Expanded() const;
    /// The level scene and layout the source assembles to.
    LevelAssembly Assemble() const;

    /// The source as a plain JSON value (what the assembler takes).
    static nlohmann::json Plain(const SourceJson& source);

private:
    /// The file's text as last read or written: unchanged values are written as they stand in it.
    std::string _original;
    std::filesystem::path _path;
    SourceJson _source = SourceJson::object();
};

} // namespace lw
