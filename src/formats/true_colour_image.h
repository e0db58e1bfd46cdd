#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/bitmap_import.h"
#include "core/message.h"
#include "core/screen/colour_picture.h"

namespace tilvane {

// A picture read by its colours, or why the file gives none.
struct TrueColourRead {
    std::optional<ColourPicture> picture;
    Message failure;  // when there is no picture
    // The file is of a kind this reader takes (a PNG, a BMP of 4, 8, 24 or 32
    // bits a pixel), so its failure says what is wrong with it.
    bool kindTaken = false;
};

// Reads any picture into GBA colours, each channel's top five bits: a PNG of
// any colour type (RGB, RGBA, grey, palette; 16-bit channels by their high
// byte) or an uncompressed BMP of 4, 8, 24 or 32 bits a pixel (a 32-bit one
// opaque), with the limits on file and image size of the other readers.
// Pixels of alpha 0, and pixels of exactly the colour transparent when given,
// become ColourPicture::kTransparent.
TrueColourRead ReadTrueColourPicture(std::span<const uint8_t> bytes,
                                     const std::optional<BitmapColour>& transparent = {});
// The same for a file read whole.
TrueColourRead ReadTrueColourPictureFile(const std::string& path,
                                         const std::optional<BitmapColour>& transparent = {});

}  // namespace tilvane
