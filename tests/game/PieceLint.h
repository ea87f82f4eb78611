#pragma once
// The assembler's errors and the lint's errors of an assembled test level, checked against the shipped templates
// and the registered component types.

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Resources.h"
#include "game/world/LevelAssembler.h"
#include "game/world/LevelLint.h"

namespace lw::test {

inline std::vector<std::string> LintErrors(const std::string& id, const LevelAssembly& level) {
    LevelLintInput in;
    in.findTemplate = [](const std::string& path) { return Resources::LoadTemplate(path); };
    in.componentExists = [](const std::string& type) { return ComponentRegistry::Has(type); };
    std::vector<std::string> errors = level.errors;
    for (auto& m : LintLevel(id, level.layout, in))
        if (m.error) errors.push_back(m.text);
    return errors;
}

} // namespace lw::test
