// Feeds arbitrary bytes to the sprite set file reader. Whatever it accepts
// must keep the model's limits and write back to a file that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/sprite_set_file.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool EndsInCarriageReturn(const std::string& text) {
    return !text.empty() && text.back() == '\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tilvane;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SpriteSetReadResult read = ReadSpriteSetFile(bytes);
    // A record check refuses only a file the reader finds whole, and only for
    // a size it was asked about.
    bool sawOther = false;
    const SpriteSetReadResult tiles = ReadSpriteSetFile(bytes, [&](int width, int height) {
        sawOther = sawOther || width != 8 || height != 8;
        return width == 8 && height == 8;
    });
    Require(tiles.recordRefused == (read.status == SpriteSetReadStatus::Loaded && sawOther));
    if (read.status != SpriteSetReadStatus::Loaded) return 0;
    if (!sawOther) Require(tiles.status == SpriteSetReadStatus::Loaded && tiles.document.set == read.document.set);

    const SpriteSet& set = read.document.set;
    Require(set.Count() >= 1 && set.Count() <= kMaxSpriteSetCount);
    Require(set.is16Colour == 0 || set.is16Colour == 1);
    for (const PaletteEntry& e : set.palette)
        Require(e.red >= 0 && e.red <= 31 && e.green >= 0 && e.green <= 31 && e.blue >= 0 &&
                e.blue <= 31);
    for (int i = 0; i < set.Count(); ++i) {
        const Sprite& s = set.At(i);
        Require(s.GetWidth() >= 1 && s.GetWidth() <= 64 && s.GetHeight() >= 1 &&
                s.GetHeight() <= 64);
        Require(s.GetBank() >= 0 && s.GetBank() <= 15);
        // The C output packs, sizes and numbers every sprite by the set's mode.
        Require(s.Is16Colour() == (set.is16Colour == 1));
        if (set.is16Colour == 0) Require(s.GetBank() == 0);
        for (int y = 0; y < Sprite::kBlockSide; ++y)
            for (int x = 0; x < Sprite::kBlockSide; ++x) {
                const int p = s.Block()[static_cast<size_t>(y * Sprite::kBlockSide + x)];
                if (x >= s.GetWidth() || y >= s.GetHeight()) Require(p == 0);
                if (set.is16Colour == 1) Require(p <= 15);
            }
    }

    const CSourceSettings& c = read.document.cSource;
    const SpriteSetReadResult again = ReadSpriteSetFile(FormatSpriteSetFile(set, c));
    Require(again.status == SpriteSetReadStatus::Loaded);
    Require(again.document.set == set);
    // A text ending in a carriage return loses it to the line-end rule.
    if (!EndsInCarriageReturn(c.directory) && !EndsInCarriageReturn(c.fileName) &&
        !EndsInCarriageReturn(c.arrayName))
        Require(again.document.cSource == c);
    return 0;
}
