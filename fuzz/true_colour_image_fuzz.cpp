#include <cstddef>
#include <cstdint>
#include <span>

#include "core/map/screen_tiles.h"
#include "core/screen/colour_screen.h"
#include "formats/decoded_image_reader.h"
#include "formats/true_colour_image.h"

// Any bytes: the reader either refuses them with a message or gives a picture within the
// image limits whose every pixel is a 15-bit colour or transparent; the screen form's cut
// and bank assignment take it without fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tilvane::TrueColourRead read =
        tilvane::ReadTrueColourPicture(std::span(data, size), tilvane::BitmapColour{0, 0, 0});
    if (!read.picture) {
        if (read.failure.text.empty()) __builtin_trap();
        return 0;
    }
    const tilvane::ColourPicture& picture = *read.picture;
    const long long width = picture.width;
    const long long height = picture.height;
    if (width < 0 || height < 0 || width > tilvane::DecodedImageReader::kMaxSide ||
        height > tilvane::DecodedImageReader::kMaxSide ||
        width * height > tilvane::DecodedImageReader::kMaxPixels ||
        picture.pixels.size() != static_cast<size_t>(width * height))
        __builtin_trap();
    for (const uint16_t p : picture.pixels)
        if (p != tilvane::ColourPicture::kTransparent && (p & 0x8000) != 0) __builtin_trap();
    if (width * height <= 256 * 256) {
        tilvane::ColourCut cut =
            tilvane::CutColourScreen(picture, true, tilvane::TileReduce::Flips);
        if (!cut.failure) {
            tilvane::BankRequest request;
            request.limits.searchSteps = 20'000;
            const tilvane::BankedScreen banked = tilvane::AssignBanks(std::move(cut), request);
            if (!banked.failure && banked.tileBanks.size() != banked.screen.tiles.size())
                __builtin_trap();
        }
    }
    return 0;
}
