/*
 * Turns the bytes of a PNG or BMP into a picture of GBA colours, picking the decoder by the
 * leading bytes and not by the file's name. PNG goes through libpng in two guarded stages, header
 * and rows, with the size limits checked between them. BMPs of 24 and 32 bits are decoded here,
 * and the others go to BmpReader and are then looked up in their palette. Each path ends in
 * PixelOf, which alone decides what is transparent. A refusal carries a message and says whether
 * the file was of a kind taken here.
 */
#include "formats/true_colour_image.h"

#include <png.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "formats/bmp_reader.h"
#include "formats/decoded_image_reader.h"

namespace tilvane {

namespace {

constexpr size_t kPngSignatureSize = 8;
constexpr unsigned long long kMostInflatedPerByte = 1032;
// Borrowed from DecodedImageReader, so that both readers refuse the same sizes.
constexpr long long kMaxSide = DecodedImageReader::kMaxSide;
constexpr long long kMaxPixels = DecodedImageReader::kMaxPixels;

Message Failure(std::string text, const char* title = "Error") {
    return {std::move(text), title, MessageIcon::Error};
}
Message TooLarge() {
    return Failure("The bitmap is too large to import");
}
Message NotAPicture() {
    return Failure("Not a Windows/OS2 Bitmap");
}

TrueColourRead Refused(Message failure, bool kindTaken) {
    TrueColourRead read;
    read.failure = std::move(failure);
    read.kindTaken = kindTaken;
    return read;
}

// Alpha is not blended: 1 to 254 count as opaque. The transparent colour is compared on all eight
// bits before the reduction, so with 255,0,255 given, a pixel of 254,0,255 stays visible although
// both reduce to the same GBA colour.
uint16_t PixelOf(int red, int green, int blue, int alpha,
                 const std::optional<BitmapColour>& transparent) {
    if (alpha == 0) return ColourPicture::kTransparent;
    if (transparent && transparent->red == red && transparent->green == green &&
        transparent->blue == blue)
        return ColourPicture::kTransparent;
    return GbaColourOf(red, green, blue);
}

// libpng jumps back to the setjmp of the running call on an error, past its
// own frames: everything its callbacks touch is plain data, and no object with
// a destructor lives in a frame that the jump crosses.
struct PngDecode {
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Never passes size, which ReadFromMemory relies on for its subtraction.
    size_t at = 0;
    char error[256] = {};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* d = static_cast<PngDecode*>(png_get_io_ptr(png));
    // Written as a subtraction because at + length could wrap. png_error does not return, so the
    // copy below runs only when the bytes are there.
    if (length > d->size - d->at) png_error(png, "it ends early");
    std::memcpy(out, d->data + d->at, length);
    d->at += length;
}

// libpng requires that an error handler does not return. The text is copied first, because it may
// live in a frame that the jump abandons, and is cut to 255 characters.
[[noreturn]] void KeepError(png_structp png, png_const_charp text) {
    auto* d = static_cast<PngDecode*>(png_get_error_ptr(png));
    std::snprintf(d->error, sizeof d->error, "%s", text != nullptr ? text : "unknown error");
    png_longjmp(png, 1);
}

// Without a handler libpng would print its warnings to stderr.
void IgnoreWarning(png_structp, png_const_charp) {}

bool ReadPngHeader(png_structp png, png_infop info, PngDecode* d) {
    // Each stage calls setjmp for itself, since a jump target is dead once the function that set
    // it has returned.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, d, ReadFromMemory);
    // Lifts libpng's own limits on the sides, so that an oversized picture reaches the check in
    // ReadPng and is called too large, not damaged.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // The -1 drops every chunk except those needed for the pixels. The palette and tRNS still
    // arrive, and png_set_expand depends on them.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Changed bytes would almost always fail a checksum, so fuzzing builds let mismatches pass in
    // order to reach the decoding behind them.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    png_read_info(png, info);
    d->width = png_get_image_width(png, info);
    d->height = png_get_image_height(png, info);
    return true;
}

// Every row as 8-bit RGBA, whatever the file's colour type and depth.
bool ReadPngRows(png_structp png, png_infop info, png_bytepp rows, PngDecode* d) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_expand(png);  // palette and low-depth grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds 255 only where the picture has no alpha after the expansion, so alpha from the file or
    // from tRNS is kept.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Must be asked for before png_read_update_info, so that png_read_image makes all the passes
    // of an interlaced file.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The caller's rows have room for exactly four bytes a pixel; any other layout would write
    // past them or leave gaps.
    if (png_get_rowbytes(png, info) != size_t{d->width} * 4)
        png_error(png, "unexpected row layout");
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its pixels is also refused.
    png_read_end(png, nullptr);
    return true;
}

// Lives in the frame of ReadPng, which no jump crosses, so its destructor runs on every way out.
class PngHandles {
  public:
    explicit PngHandles(PngDecode& decode) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode, KeepError, IgnoreWarning);
        if (png != nullptr) info = png_create_info_struct(png);
    }
    // Also right after a failed creation, as libpng accepts a null handle here. A copy would free
    // the same handles twice, so copying is deleted.
    ~PngHandles() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }
    PngHandles(const PngHandles&) = delete;
    PngHandles& operator=(const PngHandles&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

TrueColourRead ReadPng(std::span<const uint8_t> bytes,
                       const std::optional<BitmapColour>& transparent) {
    PngDecode decode;
    decode.data = bytes.data();
    decode.size = bytes.size();
    PngHandles handles(decode);
    if (handles.png == nullptr || handles.info == nullptr)
        return Refused(Failure("Not enough memory to read the PNG file"), true);
    // Reads decode.error at the time of the call, so it gives whichever text was stored last.
    const auto damaged = [&] {
        return Refused(Failure(std::string("The PNG file is damaged (") + decode.error + ")"),
                       true);
    };
    if (!ReadPngHeader(handles.png, handles.info, &decode)) return damaged();
    const long long width = decode.width;
    const long long height = decode.height;
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return Refused(TooLarge(), true);
    // Deflate makes at most 1032 bytes of each byte it reads: a file too short
    // to hold its rows is refused before they are allocated.
    const int channels = png_get_channels(handles.png, handles.info);
    const int depth = png_get_bit_depth(handles.png, handles.info);
    // Counts the rows as the file packs them, each rounded up to whole bytes plus one filter byte.
    // Ten pixels of 1 bit make (10 + 7) / 8 + 1 = 3 bytes.
    const unsigned long long packedRows =
        static_cast<unsigned long long>(height) *
        static_cast<unsigned long long>((width * channels * depth + 7) / 8 + 1);
    // Takes the whole file as compressed data, which errs on the generous side. A file of 100
    // bytes can give at most 101 * 1032 = 104232 bytes, so a 1000 by 1000 RGBA picture, at
    // 4001000, is refused.
    if (packedRows > (bytes.size() + 1) * kMostInflatedPerByte) {
        std::snprintf(decode.error, sizeof decode.error, "it ends early");
        return damaged();
    }

    // Both buffers belong to this frame and not to ReadPngRows, where a jump would skip their
    // destructors. rgba must keep its size from here on, as rows points into it.
    std::vector<uint8_t> rgba(static_cast<size_t>(width * height) * 4);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = rgba.data() + y * static_cast<size_t>(width) * 4;
    if (!ReadPngRows(handles.png, handles.info, rows.data(), &decode)) return damaged();

    TrueColourRead read;
    read.kindTaken = true;
    ColourPicture& picture = read.picture.emplace();
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<size_t>(width * height));
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const uint8_t* p = rgba.data() + i * 4;
        picture.pixels[i] = PixelOf(p[0], p[1], p[2], p[3], transparent);
    }
    return read;
}

uint32_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8);
}
// Each byte is widened before its shift, because a top byte of 128 or more shifted by 24 would
// overflow an int. The caller must have checked that at + 3 is inside.
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A 24- or 32-bit bitmap with a Windows header of at least 40 bytes.
TrueColourRead ReadDirectBmp(std::span<const uint8_t> bytes, uint32_t bits,
                             const std::optional<BitmapColour>& transparent) {
    constexpr uint64_t kFileHeaderSize = 14;
    const uint64_t infoSize = U32(bytes, kFileHeaderSize);
    // After this at least 54 bytes are present, which covers every header field read below.
    if (infoSize < 40 || kFileHeaderSize + infoSize > bytes.size())
        return Refused(NotAPicture(), true);
    if (U32(bytes, 30) != 0)
        return Refused(Failure("No compressed bitmap support", "Lazy Coder Error"), true);
    const auto rawWidth = static_cast<int32_t>(U32(bytes, 18));
    const auto rawHeight = static_cast<int32_t>(U32(bytes, 22));
    const bool topDown = rawHeight < 0;
    const int64_t width = rawWidth;
    // Widened before the sign is turned, since the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    const int64_t height = topDown ? -int64_t{rawHeight} : rawHeight;
    if (width < 0) return Refused(Failure("The bitmap's width or height is not valid"), true);
    if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return Refused(TooLarge(), true);
    const uint64_t offset = U32(bytes, 10);
    // An offset that points into the headers is moved to their end: 0 with a 40-byte header
    // becomes 54.
    const uint64_t rowsStart =
        offset >= kFileHeaderSize + infoSize ? offset : kFileHeaderSize + infoSize;
    const uint64_t step = bits / 8;
    // Rows are padded to four bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12 bytes, 9 of
    // them pixels.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    // The last row may lack its padding, so a 3 by 2 picture of 24 bits needs 12 + 9 = 21 bytes
    // and not 24. Empty pictures are left out because height - 1 would wrap.
    if (width > 0 && height > 0 &&
        rowsStart + rowBytes * static_cast<uint64_t>(height - 1) +
                static_cast<uint64_t>(width) * step >
            bytes.size())
        return Refused(Failure("The bitmap file ends inside its pixel data"), true);

    TrueColourRead read;
    read.kindTaken = true;
    ColourPicture& picture = read.picture.emplace();
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<size_t>(width * height));
    for (int64_t r = 0; r < height && width > 0; ++r) {
        // The file stores the bottom row first unless its height is negative: with 3 rows, the
        // first one read goes to y = 2.
        const int64_t y = topDown ? r : height - 1 - r;
        const uint8_t* row = bytes.data() + rowsStart + static_cast<uint64_t>(r) * rowBytes;
        for (int64_t x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<uint64_t>(x) * step;
            // The file's order is blue, green, red. A fourth byte is ignored, so 32-bit pixels
            // count as opaque.
            picture.pixels[static_cast<size_t>(x + y * width)] =
                PixelOf(p[2], p[1], p[0], 255, transparent);
        }
    }
    return read;
}

TrueColourRead ReadBmp(std::span<const uint8_t> bytes,
                       const std::optional<BitmapColour>& transparent) {
    // The bit count ends at byte 30, and it lies at 28 only in headers of 40 bytes or more;
    // shorter ones are laid out differently and go to BmpReader.
    if (bytes.size() >= 30 && U32(bytes, 14) >= 40) {
        const uint32_t bits = U16(bytes, 28);
        if (bits == 24 || bits == 32) return ReadDirectBmp(bytes, bits, transparent);
    }
    BmpReader reader;
    const BmpReadResult result = reader.ReadBytes(bytes, "");
    // A failure under this title is passed on as a kind not taken; any other failure is about a
    // file of a kind that is.
    if (!result.success) return Refused(result.failure, result.failure.title != "Lazy Coder Error");
    const DecodedBitmap bitmap = reader.TakeBitmap();
    TrueColourRead read;
    read.kindTaken = true;
    ColourPicture& picture = read.picture.emplace();
    picture.width = bitmap.width;
    picture.height = bitmap.height;
    picture.pixels.resize(bitmap.pixels.size());
    for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
        // The colour is compared, not its number, so every palette entry with the transparent
        // colour becomes transparent.
        const BitmapColour& c = bitmap.palette[bitmap.pixels[i]];
        picture.pixels[i] = PixelOf(c.red, c.green, c.blue, 255, transparent);
    }
    return read;
}

}  // namespace

TrueColourRead ReadTrueColourPicture(std::span<const uint8_t> bytes,
                                     const std::optional<BitmapColour>& transparent) {
    // The length is tested first because png_sig_cmp reads all eight bytes.
    if (bytes.size() >= kPngSignatureSize && png_sig_cmp(bytes.data(), 0, kPngSignatureSize) == 0)
        return ReadPng(bytes, transparent);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ReadBmp(bytes, transparent);
    return Refused(NotAPicture(), false);
}

TrueColourRead ReadTrueColourPictureFile(const std::string& path,
                                         const std::optional<BitmapColour>& transparent) {
    const ImageFileBytes file = ReadImageFile(path);
    if (!file.read) return Refused(file.failure, true);
    const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
    // The span only borrows the bytes, which file holds until the picture has been built.
    return ReadTrueColourPicture({data, file.bytes.size()}, transparent);
}

}  // namespace tilvane
