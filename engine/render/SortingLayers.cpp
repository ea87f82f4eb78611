/*
 * A layer's position in one shared list is its draw order, so adding at the end leaves existing
 * orders unchanged.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <vector>

namespace lw {

namespace {
std::vector<std::string>& Names() {
    static std::vector<std::string> names{"Background", "Default", "Midground", "Foreground"};
    return names;
}
} // namespace

int SortingLayers::Order(std::string_view name) {
    auto& n = Names();
    auto it = std::find(n.begin(), n.end(), name);
    // This second search succeeds because no method removes "Default"; an unknown name therefore
    // gets order 1, not the end position.
    if (it == n.end()) it = std::find(n.begin(), n.end(), "Default");
    return static_cast<int>(it - n.begin());
}

bool SortingLayers::Exists(std::string_view name) {
    auto& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

void SortingLayers::Add(std::string name) {
    if (!Exists(name)) Names().push_back(std::move(name));
}

void SortingLayers::ResetToDefaults() {
    Names() = {"Background", "Default", "Midground", "Foreground"};
}

} // namespace lw
