/*
 * Keeps one table of 32 layer names, built on first use, in which a layer's index is also its bit
 * in a mask.
 */
#include "engine/core/Layers.h"

#include <array>
#include <cstdint>

namespace lw {

static std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 3
    // by default.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer > 31) return;
    // A duplicate name is accepted; NameToLayer then finds the lowest index.
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit; by default "Water" and "UI" give 0x30.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void Layers::ResetToDefaults() {
    auto& n = Names();
    // Also drops names given to layers that have no default.
    for (auto& s : n) s.clear();
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

} // namespace lw
