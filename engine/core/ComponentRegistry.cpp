/*
 * Maps component type names to factories, so a component can be built from its name alone; all
 * calls share one table.
 */
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "engine/core/Component.h"

namespace lw {

// Built on first use, so registrations run by static initializers elsewhere find it ready in
// whatever order they run.
static std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
    return table;
}

bool ComponentRegistry::Register(const char* name, Factory factory) {
    // A name registered twice keeps the later factory.
    Table()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    if (it == t.end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [n, f] : Table()) names.push_back(n);
    return names;
}

} // namespace lw
