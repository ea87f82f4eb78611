/*
 * Switches items on and off by language. SetLanguage makes one pass with the requested language
 * and, only if nothing matched, another with defaultLanguage. Each pass sets the active state of
 * the items it can reach, and activeContent gathers the matches.
 */
#include "game/state/LocalizedContentContainer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflection.h"

namespace lw {

LW_REGISTER_COMPONENT(LocalizedContentContainer);

void LocalizedContentContainer::Reflect(Reflector& r) {
    r.Field("defaultLanguage", defaultLanguage);
    r.Field("content", content);
}

bool LocalizedContentContainer::Apply(const std::string& language) {
    bool any = false;
    for (auto& ref : content) {
        LocalizedContent* item = ref.Get();
        if (!item) continue;
        const bool match = item->language == language;
        item->GetObject().SetActive(match);
        if (match) {
            activeContent.push_back(item);
            any = true;
        }
    }
    return any;
}

void LocalizedContentContainer::SetLanguage(const std::string& language) {
    activeContent.clear();
    // If the default matches nothing either, the items stay hidden and activeContent stays empty.
    if (!Apply(language)) Apply(defaultLanguage);
}

} // namespace lw
