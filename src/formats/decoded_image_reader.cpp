/*
 * Loads an image file and holds the decoded result until it is replaced or taken. Read fetches the
 * bytes and passes them to the derived class's ReadBytes, which decodes them and hands the image
 * to Accept. Failures come back as messages, not exceptions.
 */
#include "formats/decoded_image_reader.h"

#include <utility>

#include "formats/read_whole_file.h"

namespace tilvane {

ImageFileBytes ReadImageFile(const std::string& path) {
    FileBytes file = ReadWholeFile(path, DecodedImageReader::kMaxFileBytes);
    ImageFileBytes image;
    if (file.status == FileReadStatus::TooLarge) {
        image.failure = ErrorMessage("The bitmap is too large to import");
    } else if (file.status != FileReadStatus::Read) {
        image.failure = ErrorMessage("Couldn't open file");
    } else {
        image.read = true;
        image.bytes = std::move(file.bytes);
    }
    return image;
}

ImageReadResult DecodedImageReader::Read(const std::string& path) {
    Begin();
    const ImageFileBytes file = ReadImageFile(path);
    if (!file.read) return {false, file.failure};
    const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
    // The span borrows file.bytes, which lives only until this call returns, so ReadBytes must not
    // keep it.
    return ReadBytes({data, file.bytes.size()}, path);
}

void DecodedImageReader::Accept(DecodedBitmap image, const std::string& name) {
    bitmap = std::move(image);
    fileName = name;
}

DecodedBitmap DecodedImageReader::TakeBitmap() {
    fileName.clear();
    DecodedBitmap taken = std::move(bitmap);
    // A move can leave plain numbers such as the width behind, so a fresh object makes the reader
    // truly empty.
    bitmap = DecodedBitmap();
    return taken;
}

}  // namespace tilvane
