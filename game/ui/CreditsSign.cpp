/*
 * Composes an excerpt of one credits section and writes it into the TextMesh on the same object.
 * Enabling builds the text and subscribes to language changes, each of which builds it again,
 * until disabling unsubscribes. Compose is static and takes the excerpt as arguments, so it needs
 * no sign to run.
 */
#include "game/ui/CreditsSign.h"

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Resources.h"
#include "engine/render/TextMesh.h"
#include "game/state/Language.h"

namespace lw {

LW_REGISTER_COMPONENT(CreditsSign);

void CreditsSign::Reflect(Reflector& r) {
    r.Field("section", section);
    r.Field("firstLine", firstLine);
    r.Field("lineCount", lineCount);
    r.Field("heading", heading);
}

std::string CreditsSign::Compose(int sectionIndex, int first, int count, bool withHeading) {
    auto data = Resources::LoadJson("config/credits");
    if (!data || !data->is_object() || !data->contains("sections") || !(*data)["sections"].is_array()) {
        Log::Error("[CreditsSign::Compose] Failed to read config/credits");
        return {};
    }
    const auto& sections = (*data)["sections"];
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (sectionIndex < 0 || static_cast<size_t>(sectionIndex) >= sections.size() || !sections[sectionIndex].is_object())
        return {};
    const auto& s = sections[sectionIndex];
    std::string out;
    if (withHeading) {
        // The title is a text id if the language knows it, otherwise the heading itself.
        std::string title = s.value("title", std::string());
        const Language& language = Language::Instance();
        if (!title.empty()) out = language.HasText(title) ? language.GetText(title) : title;
    }
    if (auto lines = s.find("lines"); lines != s.end() && lines->is_array()) {
        int taken = 0;
        for (int i = std::max(0, first); i < static_cast<int>(lines->size()); ++i) {
            if (count > 0 && taken == count) break;
            // A non-string entry still uses up an index but does not count towards the limit.
            if (!(*lines)[i].is_string()) continue;
            // A blank line separates the heading from the first line; later lines get a single
            // break, and text without a heading starts with none.
            if (!out.empty()) out += withHeading && taken == 0 ? "\n\n" : "\n";
            out += (*lines)[i].get<std::string>();
            ++taken;
        }
    }
    return out;
}

void CreditsSign::UpdateText() {
    TextMesh* text = GetComponent<TextMesh>();
    if (!text) return;
    text->text = Compose(section, firstLine, lineCount, heading);
    text->language = Language::Instance().GetCurrent();
}

void CreditsSign::OnEnable() {
    // Catches up with a language change made while the sign was disabled.
    UpdateText();
    _languageChanged = Language::OnLanguageChanged.Subscribe([this] { UpdateText(); });
}

void CreditsSign::OnDisable() {
    Language::OnLanguageChanged.Unsubscribe(_languageChanged);
}

} // namespace lw
