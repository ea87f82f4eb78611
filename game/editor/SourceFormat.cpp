/*
 * Writes JSON by comparing the edited value with the text it came from. Scanner walks that text
 * once and builds a tree of Spans, which hold offsets and no copied value text. Writer then goes
 * down the edited value and the spans side by side: where they are equal it copies the original
 * bytes, elsewhere it opens the container and goes on with the children. Both classes hold
 * references to the original string, so it must outlive them; FormatSource joins the two and falls
 * back to a full rewrite when the text cannot be scanned.
 */
#include "game/editor/SourceFormat.h"

#include <memory>
#include <vector>

namespace lw {

namespace {
// A value of the original text: where it is, and its members (by key) or elements.
struct Span {
    // The range is half open, [begin, end), in offsets into the text. kind is the value's first
    // character, so '{' and '[' mark containers and the rest are scalars; members keep the order
    // of the text.
    size_t begin = 0, end = 0;
    char kind = 0;
    std::vector<std::pair<std::string, Span>> members;
    std::vector<Span> elements;
};

// Finds where values lie, not whether they are valid: a bare word such as tru passes as a scalar.
// FormatSource therefore also runs the real parser over the text before it relies on the spans.
class Scanner {
public:
    /// Deeper nesting than any level source has is refused rather than followed down the stack.
    static constexpr int MAX_DEPTH = 64;
    explicit Scanner(const std::string& text) : _t(text) {}
    // On success the position is just past the value. On failure out may be half filled and must
    // not be used.
    bool Value(Span& out, int depth = 0) {
        if (depth > MAX_DEPTH) return false;
        Skip();
        if (_i >= _t.size()) return false;
        out.begin = _i;
        char c = _t[_i];
        out.kind = c;
        if (c == '{') {
            ++_i;
            Skip();
            if (Peek('}')) return Close(out);
            while (true) {
                Skip();
                size_t keyBegin = _i;
                if (!String()) return false;
                std::string key;
                try {
                    key = nlohmann::json::parse(_t.substr(keyBegin, _i - keyBegin)).get<std::string>();
                } catch (const nlohmann::json::exception&) {
                    return false;
                }
                Skip();
                if (!Peek(':')) return false;
                ++_i;
                Span v;
                if (!Value(v, depth + 1)) return false;
                out.members.emplace_back(std::move(key), std::move(v));
                Skip();
                if (Peek(',')) {
                    ++_i;
                    continue;
                }
                if (Peek('}')) return Close(out);
                return false;
            }
        }
        if (c == '[') {
            ++_i;
            Skip();
            if (Peek(']')) return Close(out);
            while (true) {
                Span v;
                if (!Value(v, depth + 1)) return false;
                out.elements.push_back(std::move(v));
                Skip();
                if (Peek(',')) {
                    ++_i;
                    continue;
                }
                if (Peek(']')) return Close(out);
                return false;
            }
        }
        if (c == '"') {
            if (!String()) return false;
        } else {
            while (_i < _t.size() && std::string_view("{}[],: \t\r\n").find(_t[_i]) == std::string_view::npos) ++_i;
            // No character was taken, so a delimiter stands where a value should be. This is what
            // refuses the trailing comma in [1,].
            if (_i == out.begin) return false;
        }
        out.end = _i;
        return true;
    }

private:
    bool Close(Span& out) {
        ++_i;
        out.end = _i;
        return true;
    }
    bool Peek(char c) const { return _i < _t.size() && _t[_i] == c; }
    void Skip() {
        while (_i < _t.size() && (_t[_i] == ' ' || _t[_i] == '\t' || _t[_i] == '\n' || _t[_i] == '\r')) ++_i;
    }
    // Steps over a string without decoding it. The character after a backslash is skipped, so an
    // escaped quote does not end the string; text that runs out before the closing quote gives
    // false.
    bool String() {
        if (!Peek('"')) return false;
        for (++_i; _i < _t.size(); ++_i) {
            if (_t[_i] == '\\') ++_i;
            else if (_t[_i] == '"') {
                ++_i;
                return true;
            }
        }
        return false;
    }
    const std::string& _t;
    size_t _i = 0;
};

class Writer {
public:
    explicit Writer(const std::string& original) : _o(original) {}

    // Only containers on the way to a change are laid out anew. With {"a": [1, 2], "b": 3} and b
    // set to 4, the root is opened over several lines, [1, 2] is copied as it was and 4 is written
    // fresh. A null span means there is no old text to reuse. The caller has already written the
    // indent for the first line.
    void Write(const SourceJson& v, const Span* span, int depth, std::string& out) {
        if (span && Same(v, *span)) {
            out.append(_o, span->begin, span->end - span->begin);
            return;
        }
        if (v.is_object() && !v.empty()) {
            out += "{\n";
            size_t n = 0;
            for (auto it = v.begin(); it != v.end(); ++it, ++n) {
                const Span* child = nullptr;
                if (span && span->kind == '{')
                    for (auto& [k, s] : span->members)
                        if (k == it.key()) child = &s;
                Indent(depth + 1, out);
                out += SourceJson(it.key()).dump() + ": ";
                Write(it.value(), child, depth + 1, out);
                out += n + 1 < v.size() ? ",\n" : "\n";
            }
            Indent(depth, out);
            out += "}";
            return;
        }
        if (v.is_array() && !v.empty()) {
            out += "[\n";
            // Marks original elements already claimed, so one piece of text does not back two
            // entries. It stays empty when the old value was no array.
            std::vector<bool> used(span && span->kind == '[' ? span->elements.size() : 0, false);
            for (size_t i = 0; i < v.size(); ++i) {
                const Span* child = nullptr;
                if (!used.empty()) {
                    // The element at the same place, else any unused equal one (an insert shifts the rest).
                    if (i < used.size() && !used[i]) child = &span->elements[i];
                    // When B is removed from [A, B, C], C stands at index 1, differs from B and is
                    // then found at index 2. If no equal element turns up, the one at the same
                    // place stays as child, so an edited entry can still reuse its unchanged
                    // members.
                    if (!child || !Same(v[i], *child)) {
                        for (size_t k = 0; k < used.size(); ++k)
                            if (!used[k] && Same(v[i], span->elements[k])) {
                                child = &span->elements[k];
                                break;
                            }
                    }
                    if (child) used[static_cast<size_t>(child - span->elements.data())] = true;
                }
                Indent(depth + 1, out);
                Write(v[i], child, depth + 1, out);
                out += i + 1 < v.size() ? ",\n" : "\n";
            }
            Indent(depth, out);
            out += "]";
            return;
        }
        // Scalars and empty containers, which stay on one line as {} or [].
        out += v.dump();
    }

private:
    bool Same(const SourceJson& v, const Span& s) const {
        // Parsed with exceptions off: text that is not valid JSON comes back as discarded and
        // counts as different.
        SourceJson was = SourceJson::parse(_o.substr(s.begin, s.end - s.begin), nullptr, false);
        // Ordered comparison: a change of key order is a change.
        return !was.is_discarded() && was == v && was.dump() == v.dump();
    }
    static void Indent(int depth, std::string& out) { out.append(static_cast<size_t>(depth), ' '); }
    const std::string& _o;
};
} // namespace

std::string FormatSource(const SourceJson& source, const std::string& original) {
    Span root;
    Scanner scanner(original);
    // The order of the tests matters: root's offsets mean something only once the scan succeeded.
    // Text after the root value other than whitespace also rules out reuse.
    bool parsed = !original.empty() && scanner.Value(root) &&
                  original.find_first_not_of(" \t\r\n", root.end) == std::string::npos &&
                  original.find_first_not_of(" \t\r\n") == root.begin &&
                  !SourceJson::parse(original.substr(root.begin, root.end - root.begin), nullptr, false).is_discarded();
    std::string out;
    if (parsed) out.append(original, 0, root.begin);
    Writer writer(original);
    writer.Write(source, parsed ? &root : nullptr, 0, out);
    // The whitespace around the root is kept, a final newline included. Without a usable original
    // no newline is added at the end.
    if (parsed) out.append(original, root.end, std::string::npos);
    return out;
}

} // namespace lw
