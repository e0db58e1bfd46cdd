#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "formats/decoded_image_reader.h"

namespace tilvane {

using PngReadResult = ImageReadResult;

// Reads palette-based PNGs as the BMP reader reads bitmaps, with its limits on file and
// image size: bit depths 1, 2 and 4 as 16 colours, 8 as 256, the palette padded with black
// to that count, and each pixel's index exactly as stored, top row first. Interlaced files
// are read too. Transparency (tRNS) is ignored: colour 0 is the transparent one on the GBA
// whatever the file says.
class PngReader : public DecodedImageReader {
  public:
    PngReadResult ReadBytes(std::span<const uint8_t> bytes, const std::string& name) override;

    // The file's own bit depth: 1, 2, 4 or 8 (0 before a read).
    int StoredBitDepth() const { return storedBitDepth; }

    DecodedBitmap TakeBitmap() override;

  private:
    int storedBitDepth = 0;
};

}  // namespace tilvane
