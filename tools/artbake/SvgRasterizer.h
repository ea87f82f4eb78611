#pragma once

#include "tools/artbake/Image.h"

#include <array>
#include <filesystem>
#include <optional>

namespace artbake {

/// One SVG drawn to pixels, with what the document says about itself.
struct RasterizedSvg final {
    Image image;                                    // straight alpha
    double unitsWidth = 0.0;                        // document size in SVG user units
    double unitsHeight = 0.0;
    double pixelsPerSvgUnit = 1.0;                  // the scale actually used
    std::optional<std::array<double, 2>> pivotPx;   // from data-pivot, in pixels from the top-left
};

/// How big to draw: a scale in pixels per SVG unit, or a target box in pixels the drawing fits into.
struct RasterRequest final {
    double pixelsPerSvgUnit = 1.0;
    std::optional<std::array<int, 2>> fitSize;
    int maxSide = 2048; // larger drawings are refused before any memory is spent on them
};

/// Draws an SVG file with librsvg. Throws with the file's name when it cannot be read or drawn.
RasterizedSvg RasterizeSvg(const std::filesystem::path& file, const RasterRequest& request);

/// The "x y" of a data-pivot attribute on the root <svg> element of `svgText`, in SVG user units.
std::optional<std::array<double, 2>> ReadPivotAttribute(const std::string& svgText);

} // namespace artbake
