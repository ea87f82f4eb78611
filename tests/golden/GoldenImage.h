#pragma once
// Golden-image comparison for render tests: a render matches its checked-in PNG when at most maxShare of
// the pixels differ by more than tolerance (0-255) in any channel. A missing golden (or LW_UPDATE_GOLDEN=1)
// writes the render as the new golden and fails, so new pictures are looked at before they are trusted.
// On a mismatch the render and a difference image go next to the test binary's working directory.

#include <string>

#include "engine/render/Bitmap.h"

namespace lw::test {

struct GoldenResult {
    bool matches = false;
    double shareDifferent = 1.0;
    int maxChannelDelta = 255;
    std::string message;
};

/// Compares two images of the same size.
GoldenResult CompareImages(const Bitmap& actual, const Bitmap& expected, int tolerance, double maxShare);
/// Compares with tests/golden/<name>.png.
GoldenResult CompareWithGolden(const Bitmap& actual, const std::string& name, int tolerance = 8,
                               double maxShare = 0.01);
/// Path of a golden file by name.
std::string GoldenPath(const std::string& name);

} // namespace lw::test
