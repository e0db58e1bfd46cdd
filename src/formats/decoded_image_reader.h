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
struct ImageReadResult {
    bool success = false;
    Message failure;
};

// What the BMP and PNG readers share: the file read whole with one set of
// limits, and the image of the last successful read, shown as an IndexedBitmap.
class DecodedImageReader : public IndexedBitmap {
  public:
    // Larger files, and images of more pixels, are refused unread.
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    static constexpr long long kMaxPixels = 1LL << 24;
    static constexpr long long kMaxSide = 1LL << 16;

    // Reads the file whole. On failure FileName becomes empty and the image of
    // the last successful read stays as it was.
    ImageReadResult Read(const std::string& path);
    // Reads a file's bytes as Read does; name becomes FileName on success.
    virtual ImageReadResult ReadBytes(std::span<const uint8_t> bytes, const std::string& name) = 0;

    // The path of the last successful read; empty after a failed one.
    const std::string& FileName() const { return fileName; }

    int PaletteCount() const override { return bitmap.PaletteCount(); }
    int BitmapWidth() const override { return bitmap.BitmapWidth(); }
    // Positive for a bitmap stored top-down too.
    int BitmapHeight() const override { return bitmap.BitmapHeight(); }
    int BitmapPixel(int x, int y) const override { return bitmap.BitmapPixel(x, y); }
    std::vector<BitmapColour> CopyPalette() const override { return bitmap.CopyPalette(); }
    const uint8_t* Row(int y) const override { return bitmap.Row(y); }

    // The image last read, moved out; the reader is then empty, as before any read.
    virtual DecodedBitmap TakeBitmap();

  protected:
    // A read begins: no file name until it succeeds.
    void Begin() { fileName.clear(); }
    // A read succeeded with this image.
    void Accept(DecodedBitmap image, const std::string& name);

  private:
    std::string fileName;
    DecodedBitmap bitmap;
};

// The whole of an image file, or why it cannot be read: it cannot be opened,
// or it is larger than the readers take.
struct ImageFileBytes {
    bool read = false;
    std::string bytes;
    Message failure;  // when not read
};
ImageFileBytes ReadImageFile(const std::string& path);

}  // namespace tilvane
