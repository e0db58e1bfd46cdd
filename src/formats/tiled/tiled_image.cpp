/*
 * Reads an image file once and offers the same bytes first to the indexed readers, then to the
 * true-colour reader.
 */
#include "formats/tiled/tiled_image.h"

#include <cstdint>
#include <span>
#include <utility>

#include "formats/decoded_image_reader.h"
#include "formats/true_colour_image.h"

namespace tilvane {

TiledImage ReadTiledImage(const std::string& path, const std::optional<BitmapColour>& transparent) {
    TiledImage image;
    ImageFileBytes file = ReadImageFile(path);
    if (!file.read) {
        image.failure = std::move(file.failure);
        return image;
    }
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.bytes.data()),
                                         file.bytes.size());
    IndexedImage indexed = ReadIndexedImageBytes(bytes, path);
    if (indexed.bitmap) return TiledImage(std::move(indexed));
    TrueColourRead read = ReadTrueColourPicture(bytes, transparent);
    if (read.picture) {
        image.colours = std::move(read.picture);
        return image;
    }
    // Both readers have refused by now; kindTaken tells that the true-colour reader knew the
    // file's kind, so its reason is told, else the indexed one's.
    image.failure = read.kindTaken ? std::move(read.failure) : std::move(indexed.failure);
    return image;
}

}  // namespace tilvane
