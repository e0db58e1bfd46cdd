#include "formats/bmp_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <utility>

namespace tilvane {

namespace {

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint64_t kOs2HeaderSize = 12;
// The shortest Windows-style header that still holds width, height, planes and bits.
constexpr uint64_t kMinInfoHeaderSize = 16;

Message Failure(const char* text, const char* title) {
    return {text, title, MessageIcon::Error};
}

Message NotABitmap() {
    return Failure("Not a Windows/OS2 Bitmap", "Error");
}
Message WrongDepth() {
    return Failure("Sorry - only 16/256 colour support", "Lazy Coder Error");
}
Message Compressed() {
    return Failure("No compressed bitmap support", "Lazy Coder Error");
}
Message BadPalette() {
    return Failure("Problem reading palette", "Error");
}
Message BadSize() {
    return Failure("The bitmap's width or height is not valid", "Error");
}
Message TooLarge() {
    return Failure("The bitmap is too large to import", "Error");
}
Message CutShort() {
    return Failure("The bitmap file ends inside its pixel data", "Error");
}

// Little-endian fields; the caller has checked that they lie inside the bytes.
uint32_t U16(std::span<const uint8_t> b, uint64_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8);
}
uint32_t U32(std::span<const uint8_t> b, uint64_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
int32_t S32(std::span<const uint8_t> b, uint64_t at) {
    return static_cast<int32_t>(U32(b, at));
}

// The header fields the reader uses, whichever header form the file has.
struct Header {
    uint64_t infoSize = 0;
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bits = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    uint64_t paletteEntrySize = 4;
};

std::optional<Message> ReadHeader(std::span<const uint8_t> bytes, Header& header) {
    const uint64_t size = bytes.size();
    if (size < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') return NotABitmap();
    header.infoSize = U32(bytes, kFileHeaderSize);
    if (header.infoSize == kOs2HeaderSize) {
        // OS/2 1.x: 16-bit unsigned sizes, no compression, 3-byte palette entries.
        if (size < kFileHeaderSize + kOs2HeaderSize) return NotABitmap();
        header.width = U16(bytes, 18);
        header.height = U16(bytes, 20);
        header.bits = U16(bytes, 24);
        header.paletteEntrySize = 3;
        return std::nullopt;
    }
    // Windows headers of 40, 108 or 124 bytes, and OS/2 2.x ones of 16 to 64,
    // share their leading fields; a field past the stated size counts as 0.
    if (header.infoSize < kMinInfoHeaderSize || kFileHeaderSize + header.infoSize > size)
        return NotABitmap();
    header.width = S32(bytes, 18);
    header.height = S32(bytes, 22);
    header.bits = U16(bytes, 28);
    if (header.infoSize >= 20) header.compression = U32(bytes, 30);
    if (header.infoSize >= 36) header.coloursUsed = U32(bytes, 46);
    return std::nullopt;
}

std::optional<Message> Decode(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    Header header;
    if (auto failure = ReadHeader(bytes, header)) return failure;
    if (header.bits != 4 && header.bits != 8) return WrongDepth();
    if (header.compression != 0) return Compressed();

    const uint32_t fullPalette = 1u << header.bits;
    const uint64_t declared = header.coloursUsed != 0 ? header.coloursUsed : fullPalette;
    // Entries past the depth's palette (some writers store 300 for 8 bits)
    // are colours no pixel can name: the first ones are the palette.
    uint64_t stored = std::min<uint64_t>(declared, fullPalette);
    const uint64_t paletteStart = kFileHeaderSize + header.infoSize;
    const uint64_t declaredEnd = paletteStart + declared * header.paletteEntrySize;
    uint64_t paletteEnd = paletteStart + stored * header.paletteEntrySize;
    // The pixel offset is the file's own word on where the pixels begin: one
    // inside the palette the header implies cuts it short (an OS/2 file has
    // no count to say so), and the entries past it stay black.
    const uint64_t offset = U32(bytes, 10);
    if (offset >= paletteStart && offset < paletteEnd) {
        stored = (offset - paletteStart) / header.paletteEntrySize;
        paletteEnd = paletteStart + stored * header.paletteEntrySize;
    }
    if (paletteEnd > bytes.size()) return BadPalette();
    out.palette.assign(fullPalette, BitmapColour{});
    for (uint64_t i = 0; i < stored; ++i) {
        const uint64_t at = paletteStart + i * header.paletteEntrySize;
        out.palette[i] = {bytes[at + 2], bytes[at + 1], bytes[at]};
    }

    // A negative height marks rows stored top row first.
    const bool topDown = header.height < 0;
    const int64_t width = header.width;
    const int64_t height = topDown ? -header.height : header.height;
    if (width < 0 || height > INT_MAX) return BadSize();
    if (width > BmpReader::kMaxSide || height > BmpReader::kMaxSide ||
        width * height > BmpReader::kMaxPixels)
        return TooLarge();

    // Rows start at the stated offset, unless it points into the headers,
    // where no pixel data can be: then they follow the palette as declared.
    const bool offsetInHeaders = offset < paletteEnd;
    if (offsetInHeaders && declaredEnd > bytes.size()) return BadPalette();
    const uint64_t rowsStart = offsetInHeaders ? declaredEnd : offset;
    const uint64_t rowBits = static_cast<uint64_t>(width) * header.bits;
    const uint64_t rowBytes = (rowBits + 31) / 32 * 4;
    const uint64_t lastRowBytes = (rowBits + 7) / 8;
    if (width > 0 && height > 0 &&
        rowsStart + rowBytes * static_cast<uint64_t>(height - 1) + lastRowBytes > bytes.size())
        return CutShort();

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<size_t>(width * height));
    for (int64_t r = 0; r < height && width > 0; ++r) {
        const int64_t y = topDown ? r : height - 1 - r;
        const uint8_t* row = bytes.data() + rowsStart + static_cast<uint64_t>(r) * rowBytes;
        uint8_t* target = out.pixels.data() + y * width;
        if (header.bits == 8) {
            std::memcpy(target, row, static_cast<size_t>(width));
        } else {
            // High nibble left; an odd row's last low nibble is padding.
            for (int64_t x = 0; x + 1 < width; x += 2) {
                target[x] = static_cast<uint8_t>(row[x / 2] >> 4);
                target[x + 1] = static_cast<uint8_t>(row[x / 2] & 0x0F);
            }
            if (width % 2 != 0) target[width - 1] = static_cast<uint8_t>(row[width / 2] >> 4);
        }
    }
    return std::nullopt;
}

}  // namespace

BmpReadResult BmpReader::ReadBytes(std::span<const uint8_t> bytes, const std::string& name) {
    Begin();
    DecodedBitmap decoded;
    if (auto failure = Decode(bytes, decoded)) return {false, std::move(*failure)};
    Accept(std::move(decoded), name);
    return {true, {}};
}

}  // namespace tilvane
