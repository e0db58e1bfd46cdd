/*
 * Picks the PNG or BMP reader by a file's leading bytes and folds either reader's result into one
 * IndexedImage. The path version loads the file and passes its bytes to the byte version, so both
 * decode the same way. The reader is a local of Decode, so no state passes from one image to the
 * next.
 */
#include "formats/indexed_image.h"

#include <utility>

#include "formats/bmp_reader.h"
#include "formats/png_reader.h"

namespace tilvane {

namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

template <typename Reader>
IndexedImage Decode(std::span<const uint8_t> bytes, const std::string& name) {
    Reader reader;
    auto result = reader.ReadBytes(bytes, name);
    IndexedImage image;
    if (result.success) {
        image.bitmap = reader.TakeBitmap();
    } else {
        image.failure = std::move(result.failure);
    }
    return image;
}

IndexedImage Refused(Message failure) {
    IndexedImage image;
    image.failure = std::move(failure);
    return image;
}

}  // namespace

IndexedImageKind IndexedImageKindOf(std::string_view firstBytes) {
    // starts_with is false for a text shorter than its prefix, so an empty or cut file needs no
    // length check.
    if (firstBytes.starts_with(kPngSignature)) return IndexedImageKind::Png;
    if (firstBytes.starts_with("BM")) return IndexedImageKind::Bmp;
    return IndexedImageKind::Unknown;
}

IndexedImage ReadIndexedImage(const std::string& path) {
    const ImageFileBytes file = ReadImageFile(path);
    if (!file.read) return Refused(file.failure);
    const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
    return ReadIndexedImageBytes({data, file.bytes.size()}, path);
}

IndexedImage ReadIndexedImageBytes(std::span<const uint8_t> bytes, const std::string& name) {
    const std::string_view start(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (IndexedImageKindOf(start) == IndexedImageKind::Png) return Decode<PngReader>(bytes, name);
    return Decode<BmpReader>(bytes, name);
}

}  // namespace tilvane
