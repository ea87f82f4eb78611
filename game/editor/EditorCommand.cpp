/*
 * Applies, reverts and replays edits on the source JSON. ApplyOp fills each operation with what
 * RevertOp later needs, so a revert is valid only after a successful apply and on the state that
 * apply left. EditorCommand makes a group of operations succeed or fail as one, and UndoStack
 * moves a cursor over such commands.
 */
#include "game/editor/EditorCommand.h"

namespace lw {

namespace {
using Pointer = SourceJson::json_pointer;

// The array (or object) that holds the element at pointer, and the element's key in it.
SourceJson* Parent(SourceJson& source, const std::string& pointer, std::string& key) {
    auto slash = pointer.rfind('/');
    if (slash == std::string::npos) return nullptr;
    // "/floor/3" splits into the parent "/floor" and the key "3"; "/floor" has the empty pointer
    // as its parent, which is the root.
    key = pointer.substr(slash + 1);
    Pointer parent(pointer.substr(0, slash));
    if (!source.contains(parent)) return nullptr;
    return &source[parent];
}

bool ArrayIndex(const SourceJson& array, const std::string& key, bool insert, size_t& index) {
    if (key == "-") {
        if (!insert) return false;
        index = array.size();
        return true;
    }
    // Nine digits at most keep stoul within range even where unsigned long has 32 bits.
    if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos || key.size() > 9) return false;
    index = std::stoul(key);
    // An insert may name the position just past the end, which appends; a removal needs an
    // existing element.
    return insert ? index <= array.size() : index < array.size();
}

bool ApplyOp(SourceJson& source, EditOp& op) {
    if (op.kind == EditOp::Kind::Set) {
        // The empty pointer names the whole document, which has no parent to look up, so the full
        // source is kept as the old value.
        if (op.pointer.empty()) {
            op.existed = true;
            op.old = source;
            source = op.value;
            return true;
        }
        std::string key;
        SourceJson* parent = Parent(source, op.pointer, key);
        if (!parent || !(parent->is_object() || parent->is_array())) return false;
        Pointer p(op.pointer);
        op.existed = source.contains(p);
        // Set replaces array elements but does not add any; growing an array is left to Insert. A
        // missing key in an object is created.
        if (parent->is_array() && !op.existed) return false;
        if (op.existed) op.old = source[p];
        source[p] = op.value;
        return true;
    }
    std::string key;
    SourceJson* parent = Parent(source, op.pointer, key);
    size_t index = 0;
    if (!parent || !parent->is_array() || !ArrayIndex(*parent, key, op.kind == EditOp::Kind::Insert, index)) return false;
    // Recorded with the real index, so the revert removes (or puts back) that element.
    op.pointer = op.pointer.substr(0, op.pointer.rfind('/') + 1) + std::to_string(index);
    if (op.kind == EditOp::Kind::Insert) {
        parent->insert(parent->begin() + static_cast<std::ptrdiff_t>(index), op.value);
    } else {
        op.old = (*parent)[index];
        parent->erase(parent->begin() + static_cast<std::ptrdiff_t>(index));
    }
    return true;
}

void RevertOp(SourceJson& source, const EditOp& op) {
    if (op.kind == EditOp::Kind::Set) {
        if (op.pointer.empty()) {
            source = op.old;
            return;
        }
        if (op.existed) {
            source[Pointer(op.pointer)] = op.old;
            return;
        }
        std::string key;
        // The key did not exist before the Set, so undoing it means erasing the key, not storing a
        // null.
        if (SourceJson* parent = Parent(source, op.pointer, key); parent && parent->is_object()) parent->erase(key);
        return;
    }
    // Parent fills key as a side effect, and the key is numeric because ApplyOp rewrote the
    // pointer.
    std::string key;
    SourceJson* parent = Parent(source, op.pointer, key);
    size_t index = std::stoul(key);
    if (op.kind == EditOp::Kind::Insert) parent->erase(parent->begin() + static_cast<std::ptrdiff_t>(index));
    else parent->insert(parent->begin() + static_cast<std::ptrdiff_t>(index), op.old);
}
} // namespace

EditorCommand& EditorCommand::Set(std::string pointer, SourceJson value) {
    _ops.push_back({EditOp::Kind::Set, std::move(pointer), std::move(value), {}, false});
    return *this;
}
EditorCommand& EditorCommand::Insert(std::string pointer, SourceJson value) {
    _ops.push_back({EditOp::Kind::Insert, std::move(pointer), std::move(value), {}, false});
    return *this;
}
EditorCommand& EditorCommand::Remove(std::string pointer) {
    _ops.push_back({EditOp::Kind::Remove, std::move(pointer), {}, {}, false});
    return *this;
}

bool EditorCommand::Apply(SourceJson& source) {
    for (size_t i = 0; i < _ops.size(); ++i) {
        bool ok = false;
        try {
            ok = ApplyOp(source, _ops[i]);
        } catch (const nlohmann::json::exception&) {
            ok = false;
        }
        if (!ok) {
            // Undo what this command already did, so a failed command leaves no half edit.
            while (i-- > 0) RevertOp(source, _ops[i]);
            return false;
        }
    }
    return true;
}

void EditorCommand::Revert(SourceJson& source) {
    // Later operations may use indexes shifted by earlier ones, so they must be undone last to
    // first.
    for (size_t i = _ops.size(); i-- > 0;) RevertOp(source, _ops[i]);
}

bool UndoStack::Do(EditorCommand command, SourceJson& source) {
    // The command is applied before it is stored, so the stored copy carries the old values that
    // Undo needs.
    if (command.Empty() || !command.Apply(source)) return false;
    _done.resize(_next);
    // Saved at 3, undone to 1, then a new command: position 3 may be reached again with different
    // content, so the mark becomes a value the cursor does not reach.
    if (_saved > _next) _saved = SIZE_MAX;
    _done.push_back(std::move(command));
    ++_next;
    return true;
}

bool UndoStack::Undo(SourceJson& source) {
    if (!CanUndo()) return false;
    // The cursor counts the commands in effect, so it steps back first and then indexes the last
    // of them.
    _done[--_next].Revert(source);
    return true;
}

bool UndoStack::Redo(SourceJson& source) {
    if (!CanRedo()) return false;
    // Applying again is the same operations on the same state, so it cannot fail.
    _done[_next++].Apply(source);
    return true;
}

} // namespace lw
