// Fuzz targets for the data files the game reads at start: the world and global configuration and the
// translation table.

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <stdexcept>

#include "game/state/ChangeLanguage.h"
#include "game/state/ConfigService.h"
#include "game/state/Language.h"
#include "game/state/WorldConfigService.h"
#include "tests/fuzz/FuzzTarget.h"

namespace lw {

LW_FUZZ_TARGET(world_config) {
    auto parsed = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (parsed.is_discarded()) return 0;
    WorldConfigService world;
    world.configMap["world"] = std::make_shared<const nlohmann::json>(std::move(parsed));
    try {
        world.ParseWorldmap();
    } catch (const std::runtime_error&) {
        // A malformed entry stops the parse there; the levels before it stay.
    }
    for (const LevelConfig& level : world.GetWorldMap()) {
        if (world.GetLevelById(level.id) != &level) std::abort();
        if (level.path) world.GetLevelByPath(*level.path);
    }
    world.GetLevelByNumber(static_cast<int>(size % 50) - 5);
    return 0;
}

LW_FUZZ_TARGET(global_config) {
    fuzz::WriteFile("config/global.json", data, size);
    fuzz::UseTempRootFirst();
    ConfigService config;
    config.ParseGlobal();
    for (const auto& [id, value] : config.globalMap) {
        config.GetGlobalInt(id, 1);
        config.GetGlobalFloat(id, 1);
        config.GetGlobalString(id, "x");
    }
    return 0;
}

LW_FUZZ_TARGET(translations) {
    fuzz::WriteFile("locale/translations.json", data, size);
    fuzz::UseTempRootFirst();
    Language& language = Language::Instance();
    for (const char* code : {"en", "de", "ja"}) {
        language.SetCurrent(code);
        LoadTranslations(language);
        language.GetText("Play", {{"{0}", "x"}});
    }
    return 0;
}

} // namespace lw
