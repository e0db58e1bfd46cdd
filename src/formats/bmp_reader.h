#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "formats/decoded_image_reader.h"

namespace tilvane {

using BmpReadResult = ImageReadResult;

// Reads uncompressed 16- and 256-colour Windows and OS/2 bitmaps: the palette
// padded with black to 16 or 256 entries, and one index per pixel, top row first.
class BmpReader : public DecodedImageReader {
  public:
    BmpReadResult ReadBytes(std::span<const uint8_t> bytes, const std::string& name) override;
};

}  // namespace tilvane
