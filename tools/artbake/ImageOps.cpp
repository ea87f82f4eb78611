/*
 * Pixel operations that cut sprites out of images, extend their edges, place them in a larger
 * image and describe their transparency. The functions share no state and work on rows of
 * four-byte pixels. The rectangle OpaqueBounds finds is in the form Crop takes, and AddBleed
 * returns an enlarged copy, while Blit and DilateColour change an image in place. Row copies are
 * not bounds-checked, so callers must keep rectangles inside the images.
 */
#include "tools/artbake/ImageOps.h"

#include <algorithm>
#include <cstring>

namespace artbake {

// The bounds start inverted, so the first visible pixel sets all four. If maxX is still -1
// afterwards, no pixel was visible. Both ends are inclusive, hence the +1: visible columns 3 to 7
// give a width of 5.
PixelRect OpaqueBounds(const Image& image) {
    int minX = image.width;
    int minY = image.height;
    int maxX = -1;
    int maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y)[3] == 0) {
                continue;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) {
        return {};
    }
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// An empty rect copies no rows and gives an empty image.
Image Crop(const Image& image, const PixelRect& rect) {
    Image out(rect.w, rect.h);
    for (int y = 0; y < rect.h; ++y) {
        std::memcpy(out.At(0, y), image.At(rect.x, rect.y + y), static_cast<std::size_t>(rect.w) * 4);
    }
    return out;
}

namespace {

// Maps a position that may lie outside 0..size-1 back to a real pixel; size must be at least 1. In
// C++ the remainder of a negative number is not positive, so size is added back: for i = -1 and
// size 8, -1 + 8 gives 7, the opposite edge. Without wrapping, the same i clamps to 0.
int SourceIndex(int i, int size, bool wrap) {
    if (wrap) {
        return ((i % size) + size) % size;
    }
    return std::clamp(i, 0, size - 1);
}

} // namespace

// Each output pixel is shifted back by the border and looked up per axis, so corners follow both
// axes' rules. With width 8 and border 2 the output is 12 wide: column 0 asks for -2, which is
// column 6 when wrapped and 0 when clamped. With a border above zero the image must not be empty.
Image AddBleed(const Image& image, int border, bool wrapX, bool wrapY) {
    Image out(image.width + 2 * border, image.height + 2 * border);
    for (int y = 0; y < out.height; ++y) {
        const int sy = SourceIndex(y - border, image.height, wrapY);
        for (int x = 0; x < out.width; ++x) {
            const int sx = SourceIndex(x - border, image.width, wrapX);
            std::memcpy(out.At(x, y), image.At(sx, sy), 4);
        }
    }
    return out;
}

void DilateColour(Image& image, int passes) {
    // Each pass lets colour creep one pixel further into the clear area; alpha is never touched.
    std::vector<std::uint8_t> filled(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            filled[static_cast<std::size_t>(y * image.width + x)] = image.At(x, y)[3] > 0 ? 1 : 0;
        }
    }
    for (int pass = 0; pass < passes; ++pass) {
        // Pixels coloured in this pass are marked only in the copy, so they do not feed others
        // until the next pass. Growth then stays at one pixel per pass in every direction,
        // whatever the scan order.
        std::vector<std::uint8_t> next = filled;
        bool changed = false;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (filled[static_cast<std::size_t>(y * image.width + x)] != 0) {
                    continue;
                }
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) {
                            continue;
                        }
                        if (filled[static_cast<std::size_t>(ny * image.width + nx)] == 0) {
                            continue;
                        }
                        const std::uint8_t* p = image.At(nx, ny);
                        sum[0] += p[0];
                        sum[1] += p[1];
                        sum[2] += p[2];
                        ++count;
                    }
                }
                if (count == 0) {
                    continue;
                }
                std::uint8_t* p = image.At(x, y);
                for (int c = 0; c < 3; ++c) {
                    // Integer average of the filled neighbours: values 255, 255 and 0 give 510 / 3
                    // = 170.
                    p[c] = static_cast<std::uint8_t>(sum[c] / count);
                }
                next[static_cast<std::size_t>(y * image.width + x)] = 1;
                changed = true;
            }
        }
        filled.swap(next);
        // A pass without changes means later ones would change nothing either; a fully clear image
        // stops after the first.
        if (!changed) {
            break;
        }
    }
}

// The whole source must fit in the target at x, y, since each row is copied in one go.
void Blit(const Image& source, Image& target, int x, int y) {
    for (int row = 0; row < source.height; ++row) {
        std::memcpy(target.At(x, y + row), source.At(0, row), static_cast<std::size_t>(source.width) * 4);
    }
}

std::string ClassifyCells(const Image& image, const PixelRect& rect, int cols, int rows) {
    std::string kinds;
    if (cols <= 0 || rows <= 0) return kinds;
    kinds.reserve(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Multiplying before dividing spreads the remainder over the cells and leaves no gaps:
            // width 10 in 4 columns starts cells at 0, 2, 5 and 7. The extra texel is clamped to
            // the image, not to rect, so pixels just outside rect count too.
            const int x0 = std::max(0, rect.x + rect.w * c / cols - 1);
            const int x1 = std::min(image.width, rect.x + rect.w * (c + 1) / cols + 1);
            const int y0 = std::max(0, rect.y + rect.h * r / rows - 1);
            const int y1 = std::min(image.height, rect.y + rect.h * (r + 1) / rows + 1);
            bool anyVisible = false, allOpaque = true;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t a = image.At(x, y)[3];
                    anyVisible = anyVisible || a > 0;
                    allOpaque = allOpaque && a == 255;
                }
            // '.' is tested first because allOpaque is still true when the cell's range holds no
            // texels at all.
            kinds.push_back(!anyVisible ? '.' : allOpaque ? 'o' : 'b');
        }
    }
    return kinds;
}

} // namespace artbake
