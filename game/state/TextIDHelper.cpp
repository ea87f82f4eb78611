/*
 * Finds a text element near its object and fills it with the translation of textID, on enabling
 * and after each change of language. UpdateText prefers a Text over an ITextDisplay, and for
 * either kind the children come before the object itself. The element is looked up anew on each
 * update, so no pointer to it has to be kept valid.
 */
#include "game/state/TextIDHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/state/Language.h"
#include "game/ui/ITextDisplay.h"

namespace lw {

LW_REGISTER_COMPONENT(TextIDHelper);

void TextIDHelper::Reflect(Reflector& r) {
    r.Field("textID", textID);
}

void TextIDHelper::OnEnable() {
    UpdateText();
    _languageChanged = Language::OnLanguageChanged.Subscribe([this] { UpdateText(); });
}

void TextIDHelper::OnDisable() {
    // The callback captures this, so the subscription ends with the enabled state.
    Language::OnLanguageChanged.Unsubscribe(_languageChanged);
    _languageChanged = 0;
}

static ITextDisplay* FindText(Object& o) {
    for (auto& c : o.Components())
        if (auto* t = dynamic_cast<ITextDisplay*>(c.get())) return t;
    return nullptr;
}

// Goes depth first: a child's own components, then everything below it, then the next sibling. A
// text anywhere under the first child is therefore taken before one on the second child itself.
static ITextDisplay* FindTextInChildren(Object& o) {
    for (Transform* child : o.GetTransform().Children()) {
        if (auto* t = FindText(child->GetObject())) return t;
        if (auto* t = FindTextInChildren(child->GetObject())) return t;
    }
    return nullptr;
}

// The first child that yields a Text wins; the object's own Text is used only when no child has
// one.
static Text* FindUIText(Object& o) {
    for (Transform* child : o.GetTransform().Children())
        if (Text* t = child->GetObject().GetComponentInChildren<Text>(true)) return t;
    return o.GetComponent<Text>();
}

void TextIDHelper::UpdateText() {
    // An empty id leaves the element's present text alone, whereas an id without a translation
    // blanks it, because GetText then returns the empty text.
    if (textID.empty()) return;
    const Language& language = Language::Instance();
    // The interface's text elements: the translation in the current language, whose script picks the font.
    if (Text* ui = FindUIText(GetObject())) {
        ui->text = language.GetText(textID);
        ui->language = language.GetCurrent();
        return;
    }
    ITextDisplay* text = FindTextInChildren(GetObject());
    if (!text) text = FindText(GetObject());
    if (text) text->SetText(language.GetText(textID));
}

} // namespace lw
