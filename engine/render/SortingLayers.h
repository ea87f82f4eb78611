#pragma once
// Sorting layers: named draw-order bands for 2D renderers. Renderers draw by sorting layer, then by order
// in layer, then back to front. The defaults, back to front: "Background", "Default", "Midground",
// "Foreground"; more can be added behind them.

#include <string>
#include <string_view>

namespace lw {

class SortingLayers final {
public:
    /// The band's position (higher draws later); unknown names draw as "Default".
    static int Order(std::string_view name);
    static bool Exists(std::string_view name);
    /// Adds a layer in front of all existing ones (no change if it exists).
    static void Add(std::string name);
    static void ResetToDefaults();
};

} // namespace lw
