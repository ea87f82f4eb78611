#pragma once

#include <string>

#include "tools/artbake/Image.h"

namespace artbake {

/// The smallest rectangle holding every pixel with alpha above zero; an empty rect for a fully clear image.
PixelRect OpaqueBounds(const Image& image);

/// Copies a sub-rectangle (which must lie inside the image).
Image Crop(const Image& image, const PixelRect& rect);

/// Grows the image by `border` pixels on every side. The new pixels repeat the nearest edge pixel, or along a
/// wrapped axis the pixels of the opposite edge, so bilinear sampling at the sprite's edge never reads a
/// neighbour and tileable sprites join without a seam.
Image AddBleed(const Image& image, int border, bool wrapX, bool wrapY);

/// Gives fully transparent pixels the colour of their nearest visible neighbours (alpha stays zero), so
/// filtering straight-alpha texels near an edge does not blend towards black.
void DilateColour(Image& image, int passes);

/// What each cell of a grid over `rect` shows, row by row from the top: '.' nothing (every texel clear),
/// 'o' only opaque texels, 'b' anything else. A cell is judged with one texel more on every side, the texels
/// bilinear filtering can reach from inside it, so drawing an 'o' cell without blending or leaving out a '.'
/// cell changes no pixel.
std::string ClassifyCells(const Image& image, const PixelRect& rect, int cols, int rows);

/// Writes `source` into `target` with its top-left corner at x, y (no blending).
void Blit(const Image& source, Image& target, int x, int y);

} // namespace artbake
