#pragma once
// LocalizedContentContainer: shows the items of one language and hides the others; without items for the
// language, the items of defaultLanguage.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/LocalizedContent.h"

namespace lw {

class LocalizedContentContainer final : public Component {
    LW_COMPONENT(LocalizedContentContainer)
public:
    void Reflect(Reflector& r) override;
    void SetLanguage(const std::string& language);

    std::string defaultLanguage;
    std::vector<Ref<LocalizedContent>> content;
    std::vector<LocalizedContent*> activeContent;

private:
    bool Apply(const std::string& language);
};

} // namespace lw
