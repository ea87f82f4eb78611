#pragma once
// The level editor's edits: every change to a level source is a command made of small operations on the source
// JSON (set a value, insert into or remove from an array, addressed by JSON pointer). Each operation keeps what
// it replaced, so undoing a command puts back exactly the bytes that were there, and the undo stack needs no
// copy of the whole source per step.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lw {

/// The editor keeps a source's keys in the order they were written, so a saved file differs only where it was
/// edited.
using SourceJson = nlohmann::ordered_json;

struct EditOp {
    enum class Kind { Set, Insert, Remove };
    Kind kind = Kind::Set;
    /// The value's place ("/floor/3"); for Insert and Remove the array element's place ("/hazards/2"; "-" appends).
    std::string pointer;
    SourceJson value;
    // Filled when applied: what was there before.
    SourceJson old;
    bool existed = false;
};

class EditorCommand final {
public:
    EditorCommand() = default;
    explicit EditorCommand(std::string label) : _label(std::move(label)) {}

    EditorCommand& Set(std::string pointer, SourceJson value);
    EditorCommand& Insert(std::string pointer, SourceJson value);
    EditorCommand& Remove(std::string pointer);

    const std::string& Label() const { return _label; }
    bool Empty() const { return _ops.empty(); }
    /// Applies the operations in order; false (and the source unchanged) when one cannot apply.
    bool Apply(SourceJson& source);
    /// Reverts the operations in reverse order (after Apply).
    void Revert(SourceJson& source);

private:
    std::string _label;
    std::vector<EditOp> _ops;
};

/// Commands done, in order, with a cursor: undo steps back, redo forward, a new command drops what was undone.
class UndoStack final {
public:
    /// Applies the command and records it; false when it did not apply.
    bool Do(EditorCommand command, SourceJson& source);
    bool Undo(SourceJson& source);
    bool Redo(SourceJson& source);
    bool CanUndo() const { return _next > 0; }
    bool CanRedo() const { return _next < _done.size(); }
    /// The label of the command Undo (Redo) would take back (do again), or "".
    std::string UndoLabel() const { return CanUndo() ? _done[_next - 1].Label() : ""; }
    std::string RedoLabel() const { return CanRedo() ? _done[_next].Label() : ""; }
    /// Marks the current state as the saved one.
    void MarkSaved() { _saved = _next; }
    bool AtSaved() const { return _saved == _next; }
    void Clear() { _done.clear(), _next = 0, _saved = 0; }

private:
    std::vector<EditorCommand> _done;
    size_t _next = 0;
    // The cursor position of the last save; past the end when that state was dropped.
    size_t _saved = 0;
};

} // namespace lw
