#pragma once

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

/// Writes `source` into `target` with its top-left corner at x, y (no blending).
void Blit(const Image& source, Image& target, int x, int y);

} // namespace artbake
