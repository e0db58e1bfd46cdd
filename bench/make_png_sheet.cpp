// Writes a BMP's pixels and palette as an 8-bit palette-based PNG, with libpng's default
// compression and filters: the PNG sheet of export_bench.sh.
// Usage: make_png_sheet INPUT.bmp OUTPUT.png
#include <png.h>

#include <cstdio>
#include <vector>

#include "formats/bmp_reader.h"

// Reads the bitmap fully into memory, then writes the PNG in one pass. Returns 2 for wrong usage
// and 1 for a failed read, open or close.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_png_sheet INPUT.bmp OUTPUT.png\n");
        return 2;
    }
    tilvane::BmpReader bmp;
    const tilvane::BmpReadResult read = bmp.Read(argv[1]);
    // Exactly 256 entries are required, so a 16-colour bitmap is refused too. This runs before the
    // output is opened, so a bad input leaves an existing output file untouched.
    if (!read.success || bmp.PaletteCount() != 256) {
        std::fprintf(stderr, "%s: not a 256-colour bitmap\n", argv[1]);
        return 1;
    }
    const int width = bmp.BitmapWidth();
    const int height = bmp.BitmapHeight();
    std::vector<png_color> palette;
    for (const tilvane::BitmapColour& c : bmp.CopyPalette())
        palette.push_back({static_cast<png_byte>(c.red), static_cast<png_byte>(c.green),
                           static_cast<png_byte>(c.blue)});
    std::vector<png_byte> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // libpng takes the image as row pointers. They point into pixels, which must not be resized or
    // freed before png_write_image has run.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            rows[static_cast<size_t>(y)][x] = static_cast<png_byte>(bmp.BitmapPixel(x, y));
    }

    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    // libpng's default error handling ends the program on a failure: enough for a tool.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette must be set before png_write_info, which writes it ahead of the image data.
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only here, so a full disk can first show as a failed
    // close.
    return std::fclose(out) == 0 ? 0 : 1;
}
