#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/bitmap_import.h"
#include "core/message.h"

namespace tilvane {

// How a read ended: success, or the message (text, title, error icon) to show.
struct PngReadResult {
    bool success = false;
    Message failure;
};

// Reads palette-based PNGs as the BMP reader reads bitmaps: bit depths 1, 2 and 4 as 16
// colours, 8 as 256, the palette padded with black to that count, and each pixel's index
// exactly as stored, top row first. Interlaced files are read too. Transparency (tRNS) is
// ignored: colour 0 is the transparent one on the GBA whatever the file says.
class PngReader : public IndexedBitmap {
  public:
    // Reads the file whole, with the BMP reader's limits on file and image size. On failure
    // FileName becomes empty and the image of the last successful read stays as it was.
    PngReadResult Read(const std::string& path);
    // Reads a file's bytes as Read does; name becomes FileName on success.
    PngReadResult ReadBytes(std::span<const uint8_t> bytes, const std::string& name);

    // The path of the last successful read; empty after a failed one.
    const std::string& FileName() const { return fileName; }
    // The file's own bit depth: 1, 2, 4 or 8 (0 before a read).
    int StoredBitDepth() const { return storedBitDepth; }

    int PaletteCount() const override { return bitmap.PaletteCount(); }
    int BitmapWidth() const override { return bitmap.BitmapWidth(); }
    int BitmapHeight() const override { return bitmap.BitmapHeight(); }
    int BitmapPixel(int x, int y) const override { return bitmap.BitmapPixel(x, y); }
    std::vector<BitmapColour> CopyPalette() const override { return bitmap.CopyPalette(); }
    const uint8_t* Row(int y) const override { return bitmap.Row(y); }

    // The image last read, moved out; the reader is then empty, as before any read.
    DecodedBitmap TakeBitmap();

  private:
    std::string fileName;
    int storedBitDepth = 0;
    DecodedBitmap bitmap;
};

}  // namespace tilvane
