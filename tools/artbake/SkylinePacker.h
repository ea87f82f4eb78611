#pragma once

#include "tools/artbake/Image.h"

#include <optional>
#include <vector>

namespace artbake {

/// Packs rectangles into a fixed-size bin by the skyline bottom-left rule: each rectangle goes where its top
/// edge ends lowest, ties broken by the narrower leftover gap.
class SkylinePacker final {
public:
    SkylinePacker(int width, int height);

    /// Places a w x h rectangle; nothing when it does not fit.
    std::optional<PixelRect> Insert(int w, int h);

    /// The lowest row below which every placed rectangle lies.
    int UsedHeight() const { return _usedHeight; }

private:
    struct Segment {
        int x;
        int y;
        int width;
    };

    std::optional<int> FitAt(std::size_t index, int w, int h) const;
    void Place(std::size_t index, const PixelRect& rect);

    int _width;
    int _height;
    int _usedHeight = 0;
    std::vector<Segment> _skyline;
};

/// Where each rectangle of a set went, and the bin size chosen.
struct PackResult final {
    int width = 0;
    int height = 0;
    std::vector<PixelRect> placements; // same order as the input sizes
};

/// Finds the smallest bin (by area, then squareness) up to maxSize x maxSize that holds every rectangle. With
/// powerOfTwo both sides are powers of two; otherwise the width is and the height is cut to what is used
/// (rounded up to a multiple of 4). Nothing when even the largest bin is too small.
std::optional<PackResult> PackAll(const std::vector<PixelRect>& sizes, int maxSize, bool powerOfTwo);

} // namespace artbake
