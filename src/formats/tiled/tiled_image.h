#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/bitmap_import.h"
#include "core/message.h"
#include "core/screen/colour_picture.h"
#include "formats/indexed_image.h"

namespace tilvane {

// A tile set's image: its indexes and palette when the file has them (a BMP
// of up to 8 bits a pixel, an indexed PNG), else its colours (a true-colour
// or grey PNG, a 24- or 32-bit BMP); or why it gives neither.
struct TiledImage {
    std::optional<DecodedBitmap> indexed;
    std::optional<ColourPicture> colours;
    Message failure;  // when neither

    TiledImage() = default;
    // Implicit, so that the indexed readers serve as loaders as they stand.
    TiledImage(IndexedImage image)
        : indexed(std::move(image.bitmap)), failure(std::move(image.failure)) {}
};

// Reads the file once: by its indexes when the indexed readers take it, so
// such images import as they always have; else by its colours, alpha 0
// transparent, and so are those of exactly the colour transparent when given
// (the indexed ones are left as they are: the import keys their palette). A
// file neither takes gets the refusal of the reader of its kind.
TiledImage ReadTiledImage(const std::string& path,
                          const std::optional<BitmapColour>& transparent = {});

}  // namespace tilvane
