#pragma once
// Named object layers 0-31, used by camera culling masks and physics queries.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lw {

class Layers final {
public:
    /// The layer's index by name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
    /// A mask with the bits of the named layers.
    static uint32_t Mask(std::initializer_list<std::string_view> names);
    static void ResetToDefaults();
};

} // namespace lw
