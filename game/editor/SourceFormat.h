#pragma once
// SourceFormat: writes an edited level source so that its diff against the file it came from shows only the
// edit. Every value that did not change keeps its original text byte for byte (a hand-written one-line list
// stays one line); what changed is written as the sources are written by tools (one-space indents), at its
// place in the file.

#include <string>

#include "game/editor/EditorCommand.h"

namespace lw {

/// The text of source, reusing the text of every value that is unchanged from original (the file's text).
/// Without an original (or when it is not JSON) the whole source is written with one-space indents.
std::string FormatSource(const SourceJson& source, const std::string& original);

} // namespace lw
