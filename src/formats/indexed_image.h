#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/bitmap_import.h"
#include "core/message.h"

namespace tilvane {

// The image files that the import reads.
enum class IndexedImageKind { Bmp, Png, Unknown };

// The kind told by a file's first bytes (at least its first 8 for a PNG); never by its name.
IndexedImageKind IndexedImageKindOf(std::string_view firstBytes);

// A decoded image, or why the file gives none.
struct IndexedImage {
    std::optional<DecodedBitmap> bitmap;  // empty when refused
    Message failure;                      // when refused: the reader's message
};

// Reads a BMP or PNG file whole with the reader its first bytes call for. Any other file
// gets the BMP reader's refusal.
IndexedImage ReadIndexedImage(const std::string& path);
// The same for a file's bytes; name is the file's name for the reader.
IndexedImage ReadIndexedImageBytes(std::span<const uint8_t> bytes, const std::string& name);

}  // namespace tilvane
