#pragma once

#include <string>

namespace lw {

/// A component that shows one line of text (the interface layer's text elements implement it).
class ITextDisplay {
public:
    virtual ~ITextDisplay() = default;
    virtual void SetText(const std::string& text) = 0;
};

/// Something that shows its content in a language of its own choosing (the cross-promotion page).
class ILanguageSettable {
public:
    virtual ~ILanguageSettable() = default;
    virtual void SetLanguageCode(const std::string& code) = 0;
};

} // namespace lw
