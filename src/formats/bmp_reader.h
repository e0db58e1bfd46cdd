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
struct BmpReadResult {
    bool success = false;
    Message failure;
};

// Reads uncompressed 16- and 256-colour Windows and OS/2 bitmaps: the palette
// padded with black to 16 or 256 entries, and one index per pixel, top row first.
class BmpReader : public IndexedBitmap {
  public:
    // Larger files, and bitmaps of more pixels, are refused unread.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    static constexpr long long kMaxPixels = 1LL << 24;
    static constexpr long long kMaxSide = 1LL << 16;

    // Reads the file whole. On failure FileName becomes empty and the bitmap of
    // the last successful read stays as it was.
    BmpReadResult Read(const std::string& path);
    // Reads a file's bytes as Read does; name becomes FileName on success.
    BmpReadResult ReadBytes(std::span<const uint8_t> bytes, const std::string& name);

    // The path of the last successful read; empty after a failed one.
    const std::string& FileName() const { return fileName; }

    int PaletteCount() const override { return bitmap.PaletteCount(); }
    int BitmapWidth() const override { return bitmap.BitmapWidth(); }
    // Positive for a bitmap stored top-down too.
    int BitmapHeight() const override { return bitmap.BitmapHeight(); }
    int BitmapPixel(int x, int y) const override { return bitmap.BitmapPixel(x, y); }
    std::vector<BitmapColour> CopyPalette() const override { return bitmap.CopyPalette(); }
    const uint8_t* Row(int y) const override { return bitmap.Row(y); }

    // The bitmap last read, moved out; the reader is then empty, as before any read.
    DecodedBitmap TakeBitmap();

  private:
    std::string fileName;
    DecodedBitmap bitmap;
};

}  // namespace tilvane
