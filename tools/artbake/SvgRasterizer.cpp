/*
 * Turns an SVG file into straight-alpha RGBA pixels and works out the document's pivot in pixels.
 * RasterizeSvg reads the file once and uses the text twice: librsvg parses it for drawing, and
 * ReadPivotAttribute searches it for data-pivot. The document size is settled first, then the
 * scale, then the whole-pixel canvas; the pivot is mapped last because it depends on those.
 * Failures are thrown as std::runtime_error, and the unique_ptr deleters release the library
 * objects on the way out.
 */
#include "tools/artbake/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace artbake {

namespace {

// An RsvgHandle is a GObject, so it is released by dropping the reference held here, not by delete
// or free.
struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// Binary mode hands the bytes to the XML parser unchanged. An empty file gives an empty string
// here.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(file.string() + ": cannot open");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Searches the raw text from the first "<svg" to the next '>', so an attribute on a child element
// is not seen. A tag without the attribute gives nothing, while an attribute without two numbers
// throws.
std::optional<std::array<double, 2>> ReadPivotAttribute(const std::string& svgText) {
    const std::size_t open = svgText.find("<svg");
    if (open == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t close = svgText.find('>', open);
    const std::string tag = svgText.substr(open, close == std::string::npos ? std::string::npos : close - open);
    const std::size_t at = tag.find("data-pivot");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t quote = tag.find_first_of("\"'", at);
    if (quote == std::string::npos) {
        return std::nullopt;
    }
    // The value ends at the same kind of quote that opened it, so both "3 4.5" and '7,8' are read
    // whole.
    const std::size_t end = tag.find(tag[quote], quote + 1);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::string value = tag.substr(quote + 1, end - quote - 1);
    // Stream extraction skips spaces but stops at a comma, so "7,8" is turned into "7 8" first.
    std::replace(value.begin(), value.end(), ',', ' ');
    std::istringstream in(value);
    std::array<double, 2> pivot{};
    if (!(in >> pivot[0] >> pivot[1])) {
        throw std::runtime_error("data-pivot must hold two numbers, got '" + value + "'");
    }
    return pivot;
}

RasterizedSvg RasterizeSvg(const std::filesystem::path& file, const RasterRequest& request) {
    const std::string text = ReadText(file);
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleDeleter> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8*>(text.data()), static_cast<gsize>(text.size()), &error));
    // The message is copied before g_error_free, which releases the text it points to.
    if (!handle) {
        const std::string message = error ? error->message : "unknown error";
        if (error) {
            g_error_free(error);
        }
        throw std::runtime_error(file.string() + ": " + message);
    }
    // Set before the size is queried, because physical units become pixels through it: at 96 dpi a
    // width of 1in is 96 pixels.
    rsvg_handle_set_dpi(handle.get(), 96.0);

    RasterizedSvg out;
    gdouble w = 0.0;
    gdouble h = 0.0;
    // Without a size in pixels, for example when the width is a percentage, the viewBox size is
    // used instead, one unit per pixel.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h)) {
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength width{};
        RsvgLength height{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                             &viewBox);
        if (!hasViewBox) {
            throw std::runtime_error(file.string() + ": needs width and height or a viewBox");
        }
        w = viewBox.width;
        h = viewBox.height;
    }
    // Written as negations so that NaN is refused too. Later steps divide by w and h.
    if (!(w > 0.0) || !(h > 0.0)) {
        throw std::runtime_error(file.string() + ": empty document size");
    }
    out.unitsWidth = w;
    out.unitsHeight = h;

    double scale = request.pixelsPerSvgUnit;
    // The smaller ratio keeps the proportions and stays inside the box: a 40 x 20 document in a
    // 100 x 100 box gets min(2.5, 5) = 2.5 and is drawn at 100 x 50.
    if (request.fitSize) {
        scale = std::min((*request.fitSize)[0] / w, (*request.fitSize)[1] / h);
    }
    out.pixelsPerSvgUnit = scale;
    const int pw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * scale)));
    if (pw > request.maxSide || ph > request.maxSide) {
        throw std::runtime_error(file.string() + ": drawn at " + std::to_string(pw) + "x" + std::to_string(ph) +
                                 " px it is larger than the atlas may be (" + std::to_string(request.maxSide) + ")");
    }

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
    // Cairo reports failure through the status of the returned surface, not through a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(file.string() + ": cannot create a " + std::to_string(pw) + "x" + std::to_string(ph) +
                                 " surface");
    }
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    // The viewport is the exact scaled size, so tileable textures keep whole-pixel periods.
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(pw), static_cast<double>(ph)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        const std::string message = error ? error->message : "unknown error";
        if (error) {
            g_error_free(error);
        }
        throw std::runtime_error(file.string() + ": " + message);
    }
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied native-endian ARGB words; the atlas stores straight RGBA bytes.
    out.image = Image(pw, ph);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // Cairo may pad rows, so a row starts at y * stride, not y * pw * 4.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            std::uint32_t argb = 0;
            std::memcpy(&argb, data + y * stride + x * 4, 4);
            const std::uint32_t a = (argb >> 24) & 0xffu;
            std::uint8_t* p = out.image.At(x, y);
            p[3] = static_cast<std::uint8_t>(a);
            // A clear pixel has no colour to recover, and the division below needs a non-zero
            // alpha.
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
                continue;
            }
            const std::uint32_t channels[3] = {(argb >> 16) & 0xffu, (argb >> 8) & 0xffu, argb & 0xffu};
            for (int c = 0; c < 3; ++c) {
                // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
                // = 128. The clamp keeps the result within a byte.
                p[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255u, (channels[c] * 255u + a / 2) / a));
            }
        }
    }

    if (const auto pivot = ReadPivotAttribute(text)) {
        // Documents here map user units to pixels one to one before scaling (width/height equal the viewBox).
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength width{};
        RsvgLength height{};
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                             &viewBox);
        double ux = (*pivot)[0];
        double uy = (*pivot)[1];
        // Takes the viewBox origin off and scales to document pixels: with viewBox "0 0 15 15" and
        // width 30, x = 5 becomes 10. Without a usable viewBox the pivot is taken as document
        // pixels already.
        if (hasViewBox && viewBox.width > 0.0 && viewBox.height > 0.0) {
            ux = (ux - viewBox.x) * (w / viewBox.width);
            uy = (uy - viewBox.y) * (h / viewBox.height);
        }
        // The canvas was rounded to whole pixels; scale by what was actually drawn.
        out.pivotPx = std::array<double, 2>{ux * pw / w, uy * ph / h};
    }
    return out;
}

} // namespace artbake
