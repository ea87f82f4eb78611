/*
 * Measures how far a render is from a stored PNG, taking each pixel's largest difference over its
 * four channels, alpha included. CompareWithGolden either writes the render as the new golden or
 * loads the old one and leaves the verdict to CompareImages. On a mismatch it walks the pixels
 * again to draw the difference picture.
 */
#include "tests/golden/GoldenImage.h"

#include <cstdlib>
#include <filesystem>

namespace lw::test {

std::string GoldenPath(const std::string& name) {
    return std::string(LW_TEST_DATA) + "/../golden/" + name + ".png";
}

GoldenResult CompareImages(const Bitmap& actual, const Bitmap& expected, int tolerance, double maxShare) {
    GoldenResult r;
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        r.message = "size " + std::to_string(actual.Width()) + "x" + std::to_string(actual.Height()) + " vs " +
                    std::to_string(expected.Width()) + "x" + std::to_string(expected.Height());
        // The defaults of GoldenResult stand here: no match, a share of 1.0 and a delta of 255.
        return r;
    }
    size_t different = 0, total = static_cast<size_t>(actual.Width()) * actual.Height();
    int maxDelta = 0;
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x) {
            const uint8_t* a = actual.At(x, y);
            const uint8_t* e = expected.At(x, y);
            int d = 0;
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(int(a[c]) - int(e[c])));
            maxDelta = std::max(maxDelta, d);
            // A delta equal to the tolerance still passes: at 8, a delta of 8 is accepted and 9
            // counts.
            if (d > tolerance) ++different;
        }
    r.shareDifferent = total ? static_cast<double>(different) / static_cast<double>(total) : 0.0;
    r.maxChannelDelta = maxDelta;
    // The limit is inclusive: 320x180 has 57600 pixels, so a maxShare of 0.01 lets 576 differ. The
    // largest delta is only reported.
    r.matches = r.shareDifferent <= maxShare;
    r.message = std::to_string(different) + " of " + std::to_string(total) + " pixels differ by more than " +
                std::to_string(tolerance) + " (max delta " + std::to_string(maxDelta) + ")";
    return r;
}

GoldenResult CompareWithGolden(const Bitmap& actual, const std::string& name, int tolerance, double maxShare) {
    std::string path = GoldenPath(name);
    const char* update = std::getenv("LW_UPDATE_GOLDEN");
    if (!std::filesystem::exists(path) || (update && std::string(update) == "1")) {
        actual.SavePng(path);
        // matches keeps its default of false, which makes the run that writes a golden fail.
        GoldenResult r;
        r.message = "wrote new golden " + path + "; look at it, then run again";
        return r;
    }
    Bitmap expected = Bitmap::LoadPng(path);
    GoldenResult r = CompareImages(actual, expected, tolerance, maxShare);
    if (!r.matches) {
        actual.SavePng(name + ".actual.png");
        if (actual.Width() == expected.Width() && actual.Height() == expected.Height()) {
            Bitmap diff(actual.Width(), actual.Height(), Color::Black());
            for (int y = 0; y < actual.Height(); ++y)
                for (int x = 0; x < actual.Width(); ++x) {
                    int d = 0;
                    for (int c = 0; c < 4; ++c)
                        d = std::max(d, std::abs(int(actual.At(x, y)[c]) - int(expected.At(x, y)[c])));
                    // With a tolerance of 8, a delta of 5 gives a faint red of 5/255 and a delta
                    // of 9 gives full red.
                    float v = d > tolerance ? 1.0f : d / 255.0f;
                    diff.SetPixel(x, y, {v, 0, 0, 1});
                }
            diff.SavePng(name + ".diff.png");
        }
        r.message += "; wrote " + name + ".actual.png";
    }
    return r;
}

} // namespace lw::test
