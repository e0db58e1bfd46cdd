#include "formats/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tilvane {

namespace {

constexpr size_t kSignatureSize = 8;
constexpr unsigned long long kMostInflatedPerByte = 1032;

Message Failure(std::string text, const char* title) {
    return {std::move(text), title, MessageIcon::Error};
}

Message NotAPng() {
    return Failure("Not a PNG image", "Error");
}
Message NotIndexed() {
    return Failure("Sorry - only indexed-colour (palette) PNG support", "Lazy Coder Error");
}
Message TooLarge() {
    return Failure("The bitmap is too large to import", "Error");
}
Message Damaged(const char* why) {
    return Failure(std::string("The PNG file is damaged (") + why + ")", "Error");
}
Message NoMemory() {
    return Failure("Not enough memory to read the PNG file", "Error");
}

// Everything libpng's callbacks touch. libpng reports an error by jumping back to the
// setjmp of the call that was running, past its own frames and the callbacks': so this is
// plain data, and no object with a destructor lives in any frame that the jump crosses.
struct PngDecode {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    char error[256] = {};

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    int paletteCount = 0;
    png_color palette[PNG_MAX_PALETTE_LENGTH] = {};
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* d = static_cast<PngDecode*>(png_get_io_ptr(png));
    if (length > d->size - d->at) png_error(png, "it ends early");
    std::memcpy(out, d->data + d->at, length);
    d->at += length;
}

[[noreturn]] void KeepError(png_structp png, png_const_charp text) {
    auto* d = static_cast<PngDecode*>(png_get_error_ptr(png));
    std::snprintf(d->error, sizeof d->error, "%s", text != nullptr ? text : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are about what the reader does not use (ancillary chunks and their checksums,
// data after the last row); nothing is shown for them.
void IgnoreWarning(png_structp, png_const_charp) {}

// Reads the chunks up to the image data. False with d->error set when libpng fails.
bool ReadHeader(png_structp png, png_infop info, PngDecode* d) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, d, ReadFromMemory);
    // The reader's own limits, checked after this, give the clearer message.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Only IHDR, PLTE and IDAT are used: every ancillary chunk but tRNS (text, profiles,
    // and the rest) is stepped over uninterpreted, and libpng allocates nothing for one,
    // whatever length it claims.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Lets the fuzzer's changes reach the decoder instead of stopping at checksums.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    d->width = png_get_image_width(png, info);
    d->height = png_get_image_height(png, info);
    d->bitDepth = png_get_bit_depth(png, info);
    d->colourType = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) != 0 && palette != nullptr && count > 0 &&
        count <= PNG_MAX_PALETTE_LENGTH) {
        d->paletteCount = count;
        std::memcpy(d->palette, palette, sizeof(png_color) * static_cast<size_t>(count));
    }
    return true;
}

// Reads every row (all passes of an interlaced file) into rows, one index per byte, and the
// chunks after them. False with d->error set when libpng fails.
bool ReadRows(png_structp png, png_infop info, png_bytepp rows, PngDecode* d) {
    if (setjmp(png_jmpbuf(png))) return false;
    if (d->bitDepth < 8) png_set_packing(png);
#ifdef PNG_CHECK_FOR_INVALID_INDEX_SUPPORTED
    // Indexes past the palette are kept as stored, as in a bitmap.
    png_set_check_for_invalid_index(png, 0);
#endif
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != d->width) png_error(png, "unexpected row layout");
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// libpng's two structures, freed on every way out.
class PngHandles {
  public:
    explicit PngHandles(PngDecode& decode) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode, KeepError, IgnoreWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    ~PngHandles() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
    PngHandles(const PngHandles&) = delete;
    PngHandles& operator=(const PngHandles&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

}  // namespace

PngReadResult PngReader::ReadBytes(std::span<const uint8_t> bytes, const std::string& name) {
    Begin();
    if (bytes.size() < kSignatureSize || png_sig_cmp(bytes.data(), 0, kSignatureSize) != 0)
        return {false, NotAPng()};

    PngDecode decode;
    decode.data = bytes.data();
    decode.size = bytes.size();
    PngHandles handles(decode);
    if (handles.png == nullptr || handles.info == nullptr) return {false, NoMemory()};
    if (!ReadHeader(handles.png, handles.info, &decode)) return {false, Damaged(decode.error)};
    if (decode.colourType != PNG_COLOR_TYPE_PALETTE) return {false, NotIndexed()};

    const long long width = decode.width;
    const long long height = decode.height;
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return {false, TooLarge()};

    // Deflate makes at most 1032 bytes of each byte it reads: a file too short to hold its
    // rows, however well packed, is refused before they are allocated.
    const unsigned long long packedRows =
        static_cast<unsigned long long>(height) * ((width * decode.bitDepth + 7) / 8 + 1);
    if (packedRows > (bytes.size() + 1) * kMostInflatedPerByte)
        return {false, Damaged("it ends early")};

    std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = pixels.data() + y * static_cast<size_t>(width);
    if (!ReadRows(handles.png, handles.info, rows.data(), &decode))
        return {false, Damaged(decode.error)};

    DecodedBitmap decoded;
    decoded.palette.resize(decode.bitDepth == 8 ? 256 : 16);
    for (size_t i = 0; i < decoded.palette.size() && i < static_cast<size_t>(decode.paletteCount);
         ++i)
        decoded.palette[i] = {decode.palette[i].red, decode.palette[i].green,
                              decode.palette[i].blue};
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    decoded.pixels = std::move(pixels);
    Accept(std::move(decoded), name);
    storedBitDepth = decode.bitDepth;
    return {true, {}};
}

DecodedBitmap PngReader::TakeBitmap() {
    storedBitDepth = 0;
    return DecodedImageReader::TakeBitmap();
}

}  // namespace tilvane
