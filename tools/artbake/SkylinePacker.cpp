/*
 * Places rectangles in a bin by tracking its skyline, a left-to-right list of segments that each
 * store how far down their columns are filled, with y growing from 0. Insert has FitAt test each
 * segment as a left edge and lets Place update the list for the best one. PackAll sorts the
 * possible bins from small to large and runs TryPack, which starts a new packer, for several
 * insertion orders until one holds everything.
 */
#include "tools/artbake/SkylinePacker.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace artbake {

// One segment at height 0 spans the bin. From here on the segments cover the full width in x order
// without gaps, which FitAt relies on when it walks them.
SkylinePacker::SkylinePacker(int width, int height) : _width(width), _height(height) {
    _skyline.push_back({0, 0, width});
}

// Returns the y at which the rectangle rests when its left edge is on the segment's start: the
// largest y among the segments it spans. With segments of width 4 at y 5 and width 6 at y 2, a
// rectangle 6 wide rests at 5 from the first and at 2 from the second.
std::optional<int> SkylinePacker::FitAt(std::size_t index, int w, int h) const {
    const int x = _skyline[index].x;
    if (x + w > _width) {
        return std::nullopt;
    }
    int widthLeft = w;
    int y = _skyline[index].y;
    std::size_t i = index;
    while (widthLeft > 0) {
        if (i >= _skyline.size()) {
            return std::nullopt;
        }
        y = std::max(y, _skyline[i].y);
        if (y + h > _height) {
            return std::nullopt;
        }
        widthLeft -= _skyline[i].width;
        ++i;
    }
    return y;
}

std::optional<PixelRect> SkylinePacker::Insert(int w, int h) {
    int bestTop = std::numeric_limits<int>::max();
    int bestGap = std::numeric_limits<int>::max();
    std::optional<std::size_t> bestIndex;
    PixelRect best;
    for (std::size_t i = 0; i < _skyline.size(); ++i) {
        const std::optional<int> y = FitAt(i, w, h);
        if (!y) {
            continue;
        }
        const int top = *y + h;
        const int gap = _skyline[i].width - w;
        // The lowest resulting edge wins, and a tie goes to the segment whose width is closest to
        // w. The gap is negative when the rectangle spans several segments, so its absolute value
        // is compared.
        if (top < bestTop || (top == bestTop && std::abs(gap) < bestGap)) {
            bestTop = top;
            bestGap = std::abs(gap);
            bestIndex = i;
            best = {_skyline[i].x, *y, w, h};
        }
    }
    if (!bestIndex) {
        return std::nullopt;
    }
    Place(*bestIndex, best);
    return best;
}

// Index must be the segment where rect starts. Placing 4x5 on a lone segment {0, 0, 10} inserts
// {0, 5, 4} and cuts the old one to {4, 0, 6}.
void SkylinePacker::Place(std::size_t index, const PixelRect& rect) {
    _skyline.insert(_skyline.begin() + static_cast<std::ptrdiff_t>(index), {rect.x, rect.y + rect.h, rect.w});
    // Shrink or drop the segments now covered by the new one.
    for (std::size_t i = index + 1; i < _skyline.size();) {
        const Segment& previous = _skyline[i - 1];
        Segment& current = _skyline[i];
        const int previousEnd = previous.x + previous.width;
        if (current.x >= previousEnd) {
            break;
        }
        const int shrink = previousEnd - current.x;
        current.x += shrink;
        current.width -= shrink;
        if (current.width > 0) {
            break;
        }
        // The segment was fully covered. i stays put, since the next segment has moved into this
        // slot and may be covered as well.
        _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Merge neighbours at the same height.
    for (std::size_t i = 0; i + 1 < _skyline.size();) {
        if (_skyline[i].y == _skyline[i + 1].y) {
            _skyline[i].width += _skyline[i + 1].width;
            _skyline.erase(_skyline.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
            ++i;
        }
    }
    _usedHeight = std::max(_usedHeight, rect.y + rect.h);
}

namespace {

std::optional<PackResult> TryPack(const std::vector<PixelRect>& sizes, const std::vector<std::size_t>& order, int w,
                                  int h) {
    SkylinePacker packer(w, h);
    PackResult result;
    result.width = w;
    result.height = h;
    result.placements.resize(sizes.size());
    for (std::size_t index : order) {
        const std::optional<PixelRect> placed = packer.Insert(sizes[index].w, sizes[index].h);
        if (!placed) {
            return std::nullopt;
        }
        // Stored under the input index, not the insertion order, so placements line up with sizes.
        result.placements[index] = *placed;
    }
    result.height = packer.UsedHeight();
    return result;
}

} // namespace

std::optional<PackResult> PackAll(const std::vector<PixelRect>& sizes, int maxSize, bool powerOfTwo) {
    // A few orders, tried in turn for every bin size: tall first keeps the skyline flat, wide first stacks
    // long strips (tileable layers) side by side, big first suits mixed sets. Ties keep the input order, so
    // the result does not depend on the file system.
    const auto makeOrder = [&](auto key) {
        std::vector<std::size_t> order(sizes.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) > key(b); });
        return order;
    };
    // Packs two sort keys into one number: the height decides, and the width breaks ties as long
    // as it is below 65536. The 64-bit type keeps the product from overflowing.
    const auto heightThenWidth = [&](std::size_t i) { return static_cast<long long>(sizes[i].h) * 65536 + sizes[i].w; };
    const auto widthThenHeight = [&](std::size_t i) { return static_cast<long long>(sizes[i].w) * 65536 + sizes[i].h; };
    const auto areaFirst = [&](std::size_t i) { return static_cast<long long>(sizes[i].w) * sizes[i].h; };
    const auto longSide = [&](std::size_t i) {
        return static_cast<long long>(std::max(sizes[i].w, sizes[i].h)) * 65536 + std::min(sizes[i].w, sizes[i].h);
    };
    const std::vector<std::vector<std::size_t>> orders = {makeOrder(heightThenWidth), makeOrder(widthThenHeight),
                                                          makeOrder(areaFirst), makeOrder(longSide)};

    long long area = 0;
    int widest = 1;
    int tallest = 1;
    for (const PixelRect& r : sizes) {
        area += static_cast<long long>(r.w) * r.h;
        widest = std::max(widest, r.w);
        tallest = std::max(tallest, r.h);
    }

    struct Candidate {
        int w;
        int h;
    };
    std::vector<Candidate> candidates;
    // Bin sides double from 16, so a maxSize of 1000 tries sides up to 512. Bins too narrow, too
    // short or too small in total area are dropped before any packing.
    for (int w = 16; w <= maxSize; w *= 2) {
        for (int h = 16; h <= maxSize; h *= 2) {
            if (w >= widest && h >= tallest && static_cast<long long>(w) * h >= area) {
                candidates.push_back({w, h});
            }
        }
    }
    // Smallest area first, then the squarest, then the wider. 256x256 comes before 512x128, which
    // has the same area, and 512x128 before 128x512.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        const long long areaA = static_cast<long long>(a.w) * a.h;
        const long long areaB = static_cast<long long>(b.w) * b.h;
        if (areaA != areaB) {
            return areaA < areaB;
        }
        if (std::abs(a.w - a.h) != std::abs(b.w - b.h)) {
            return std::abs(a.w - a.h) < std::abs(b.w - b.h);
        }
        return a.w > b.w;
    });

    for (const Candidate& c : candidates) {
        std::optional<PackResult> result;
        // Every order gets its chance in this bin before a larger one is tried, so a bigger bin is
        // used only when all four fail.
        for (const auto& order : orders) {
            result = TryPack(sizes, order, c.w, c.h);
            if (result) {
                break;
            }
        }
        if (!result) {
            continue;
        }
        // TryPack reported the used height, so the full bin height is restored here. Otherwise it
        // is rounded up to a multiple of 4, with 4 as the minimum: 130 becomes 132. Only the
        // height is cut; the width stays that of the bin.
        if (powerOfTwo) {
            result->height = c.h;
        } else {
            result->height = std::max(4, (result->height + 3) / 4 * 4);
        }
        return result;
    }
    return std::nullopt;
}

} // namespace artbake
