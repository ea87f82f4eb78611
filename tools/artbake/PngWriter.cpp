/*
 * Encodes an image with libpng into a ".tmp" file beside the target and renames it over the target
 * only once the file has closed without error. Encoding and close failures delete the temporary
 * file before throwing.
 */
#include "tools/artbake/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace artbake {

void WritePng(const Image& image, const std::filesystem::path& path) {
    const std::filesystem::path temp = path.string() + ".tmp";
    std::FILE* file = std::fopen(temp.string().c_str(), "wb");
    if (!file) {
        throw std::runtime_error(temp.string() + ": cannot write");
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        throw std::runtime_error("libpng: out of memory");
    }
    // Built before setjmp because a longjmp would skip the vector's destructor. The pointers refer
    // to the image's own pixels, so nothing is copied.
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        rows[static_cast<std::size_t>(y)] = image.At(0, y);
    }
    // libpng reports errors by longjmp; nothing with a destructor is created between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::filesystem::remove(temp);
        throw std::runtime_error(path.string() + ": PNG encoding failed");
    }
    png_init_io(png, file);
    // Eight bits per channel with RGBA matches the four bytes per pixel that Image stores.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up only here; hence the check before
    // the rename.
    if (std::fclose(file) != 0) {
        std::filesystem::remove(temp);
        throw std::runtime_error(temp.string() + ": write failed");
    }
    std::filesystem::rename(temp, path);
}

} // namespace artbake
