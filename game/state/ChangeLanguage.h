#pragma once

#include "game/core/Command.h"

namespace lw {

class Language;

/// Reads the translation table (locale/translations) into language for its current code; entries that cannot
/// be used are passed over.
void LoadTranslations(Language& language);

/// Switches the language to the payload code: stores it, loads its texts and voice library.
class ChangeLanguage final : public Command {
public:
    void Execute() override;
};

} // namespace lw
