/*
 * Composes the credits from JSON into a Text element and can roll that element upwards. Enabling
 * writes the text and subscribes to language changes, which write it again; disabling ends the
 * subscription. Update moves the element independently of the text.
 */
#include "game/ui/CreditsContent.h"

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/platform/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/Language.h"

namespace lw {

LW_REGISTER_COMPONENT(CreditsContent);

void CreditsContent::Reflect(Reflector& r) {
    r.Field("scrollSpeed", scrollSpeed);
    r.Field("scrollDistance", scrollDistance);
}

std::string CreditsContent::Compose() {
    auto data = Resources::LoadJson("config/credits");
    // A missing or wrongly shaped file is logged and gives an empty text.
    if (!data || !data->is_object() || !data->contains("sections") || !(*data)["sections"].is_array()) {
        Log::Error("[CreditsContent::Compose] Failed to read config/credits");
        return {};
    }
    const Language& language = Language::Instance();
    std::string out;
    for (const auto& section : (*data)["sections"]) {
        if (!section.is_object()) continue;
        std::string title = section.value("title", std::string());
        if (!title.empty()) {
            // The title is tried as a text id first; one the language does not know is printed as
            // it stands.
            std::string heading = language.HasText(title) ? language.GetText(title) : title;
            // The previous line already ended in a break, so this one leaves a blank line between
            // sections.
            if (!out.empty()) out += "\n";
            out += heading + "\n";
        }
        if (auto lines = section.find("lines"); lines != section.end() && lines->is_array())
            for (const auto& line : *lines)
                if (line.is_string()) out += line.get<std::string>() + "\n";
    }
    return out;
}

void CreditsContent::UpdateText() {
    Text* text = GetComponent<Text>();
    // The object's own Text is preferred, with one further down the hierarchy as the fallback.
    if (!text) text = GetObject().GetComponentInChildren<Text>();
    if (!text) return;
    text->text = Compose();
    text->language = Language::Instance().GetCurrent();
}

void CreditsContent::OnEnable() {
    // Language changes go unheard while disabled, so the text is rebuilt on enabling.
    UpdateText();
    _languageChanged = Language::OnLanguageChanged.Subscribe([this] { UpdateText(); });
}

void CreditsContent::OnDisable() {
    Language::OnLanguageChanged.Unsubscribe(_languageChanged);
}

void CreditsContent::Update() {
    if (scrollSpeed <= 0) return;
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // The start height is taken once, at the first scrolling update, so it never includes an
    // offset added below.
    if (!_placed) {
        _placed = true;
        _startY = rect->anchoredPosition.y;
    }
    _scrolled += scrollSpeed * Time::DeltaTime();
    // At 100 units per second and a distance of 3000, the roll returns to its start height after
    // about 30 seconds.
    if (_scrolled > scrollDistance) _scrolled = 0;
    rect->anchoredPosition.y = _startY + _scrolled;
}

} // namespace lw
