/*
 * Turns a picture into tiles with their palette colours. An indexed bitmap first becomes 15-bit
 * colours with a mark for transparent pixels; the cut then numbers the colours by first sight and
 * hands each cell to the merger; the last step trades those numbers for palette indexes, bank by
 * bank in 16-colour mode. Between the last two steps number n means colours[n - 1], and 0 is
 * transparent throughout. A cut with its failure set may lack cells or colours, so look at failure
 * before passing it on.
 */
#include "core/screen/colour_screen.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace tilvane {

namespace {

constexpr int kSide = ScreenTiles::kSide;
constexpr int kBankColours = kBankSize - 1;
constexpr int kPaletteColours = kPaletteSize - 1;
constexpr size_t kGbaColours = 1u << 15;

std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

ColourPicture ColourPictureOf(const IndexedBitmap& bitmap,
                              const std::optional<BitmapColour>& transparent) {
    ColourPicture picture;
    picture.width = std::max(bitmap.BitmapWidth(), 0);
    picture.height = std::max(bitmap.BitmapHeight(), 0);
    std::vector<uint16_t> colourOf(256, 0);
    const std::vector<BitmapColour> palette = bitmap.CopyPalette();
    for (size_t i = 0; i < palette.size() && i < colourOf.size(); ++i) {
        // An empty transparent equals no colour, so without one this loop marks nothing.
        colourOf[i] = palette[i] == transparent
                          ? ColourPicture::kTransparent
                          : GbaColourOf(palette[i].red, palette[i].green, palette[i].blue);
    }
    // Must follow the loop, which gives index 0 its palette colour.
    colourOf[0] = ColourPicture::kTransparent;
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<size_t>(x) +
                           static_cast<size_t>(y) * static_cast<size_t>(picture.width)] =
                colourOf[static_cast<size_t>(bitmap.BitmapPixel(x, y)) & 255];
    return picture;
}

ColourCut CutColourScreen(const ColourPicture& picture, bool sixteenColours, TileReduce reduce) {
    ColourCut cut;
    ScreenTiles& screen = cut.screen;
    // Whole cells only: a picture 20 pixels wide gives 2 columns, and its last 4 pixels are not
    // read.
    screen.columns = picture.width / kSide;
    screen.rows = picture.height / kSide;
    const size_t cellCount = static_cast<size_t>(screen.columns) * static_cast<size_t>(screen.rows);

    // Colour numbers by first sight; past 255 only counted.
    std::vector<uint16_t> numberOf(kGbaColours, 0);
    // At most 32768, the number of 15-bit colours, so every number fits the 16 bits of numberOf,
    // where 0 means not yet seen.
    int colourCount = 0;
    ScreenTileMerger merger(screen, reduce, cellCount);
    for (int row = 0; row < screen.rows; ++row) {
        for (int column = 0; column < screen.columns; ++column) {
            TilePixels tile{};
            std::array<uint16_t, 64> inCell{};
            int cellColours = 0;
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    const uint16_t colour = picture.At(column * kSide + x, row * kSide + y);
                    if (colour & ColourPicture::kTransparent) continue;
                    uint16_t& number = numberOf[colour & (kGbaColours - 1)];
                    if (number == 0) {
                        number = static_cast<uint16_t>(++colourCount);
                        if (colourCount <= kPaletteColours) cut.colours.push_back(colour);
                    }
                    // A linear search over the numbers found in this cell; inCell has a place for
                    // each of the 64 pixels, so it cannot overflow.
                    if (std::find(inCell.begin(), inCell.begin() + cellColours, number) ==
                        inCell.begin() + cellColours)
                        inCell[static_cast<size_t>(cellColours++)] = number;
                    // A number past 255 does not fit the byte and becomes 0; such tiles come back
                    // only beside a failure.
                    tile[static_cast<size_t>(y * kSide + x)] =
                        static_cast<uint8_t>(number <= kPaletteColours ? number : 0);
                }
            }
            // Checked once the cell is read to its end, so the message gives its full count.
            // Returning here leaves out this cell and the later ones.
            if (sixteenColours && cellColours > kBankColours) {
                cut.failure = ErrorMessage(
                    "The tile at column " + std::to_string(column) + ", row " +
                    std::to_string(row) + " (pixels " + std::to_string(column * kSide) + ", " +
                    std::to_string(row * kSide) + ") has " + std::to_string(cellColours) +
                    " colours besides colour 0; a 16-colour tile can show at most 15");
                return cut;
            }
            merger.Add(tile);
        }
    }
    // Waits for the last cell, so that the message gives the picture's total.
    if (colourCount > kPaletteColours) {
        std::string text =
            "The picture has " + std::to_string(colourCount) + " colours besides colour 0";
        if (sixteenColours) {
            // Rounds up: 256 colours give (256 + 14) / 15 = 18 banks. Tiles in different banks can
            // need the same colour twice, so this is only a minimum.
            const int banks = (colourCount + kBankColours - 1) / kBankColours;
            text += ", so it needs at least " + std::to_string(banks) +
                    " palette banks of 15 colours; the GBA has 16";
        } else {
            text += "; a 256-colour palette holds 255";
        }
        cut.failure = ErrorMessage(std::move(text));
    }
    return cut;
}

// Rewrites the pixels of the screen it takes over from the cut. On refusal they are still colour
// numbers, and tileBanks and bankColours are empty.
BankedScreen AssignBanks(ColourCut cut, const BankRequest& request) {
    BankedScreen banked;
    banked.screen = std::move(cut.screen);
    ScreenTiles& screen = banked.screen;
    const size_t tileCount = screen.tiles.size();
    if (!request.sixteenColours) {
        // Colour n lies at palette entry n here, so the numbers already are the indexes.
        banked.tileBanks.assign(tileCount, request.firstBank);
        banked.bankColours.push_back(std::move(cut.colours));
        return banked;
    }

    // Tile 0 is blank and goes with the first bank; the others by their colours.
    std::vector<ColourSet> sets;
    sets.reserve(tileCount);
    for (const TilePixels& tile : screen.tiles) {
        ColourSet& set = sets.emplace_back();
        // Bit c stands for colour number c + 1, which makes it the index into cut.colours as well.
        for (const uint8_t p : tile)
            if (p != 0) set.set(p - 1u);
    }
    const BankPacking packing = PackColourSets(sets, request.limits);
    if (packing.banks > request.maxBanks) {
        std::string text = "The picture's tiles need ";
        text += packing.fewest ? Count(packing.banks, "palette bank", "palette banks")
                               : "at least " + std::to_string(packing.lowerBound) +
                                     " palette banks (the fewest found take " +
                                     std::to_string(packing.banks) + ")";
        text += " of 15 colours; " + Count(request.maxBanks, "bank is", "banks are") +
                " allowed from bank " + std::to_string(request.firstBank);
        banked.failure = ErrorMessage(std::move(text));
        return banked;
    }

    // Each bank's colours in the order the picture first shows them, and each
    // colour number's index in every bank that holds it.
    banked.bankColours.resize(static_cast<size_t>(packing.banks));
    std::vector<std::array<uint8_t, kPaletteSize>> indexIn(static_cast<size_t>(packing.banks));
    std::vector<ColourSet> bankSets(static_cast<size_t>(packing.banks));
    for (size_t t = 0; t < tileCount; ++t)
        bankSets[static_cast<size_t>(packing.bankOfSet[t])] |= sets[t];
    // Numbers are packed down to the entries of the bank: if it holds colours 2, 5 and 9, they
    // become indexes 1, 2 and 3, and indexIn[b][5] is 2.
    for (size_t b = 0; b < bankSets.size(); ++b) {
        indexIn[b].fill(0);
        for (size_t c = 0; c < cut.colours.size(); ++c) {
            if (!bankSets[b].test(c)) continue;
            banked.bankColours[b].push_back(cut.colours[c]);
            indexIn[b][c + 1] = static_cast<uint8_t>(banked.bankColours[b].size());
        }
    }
    banked.tileBanks.resize(tileCount);
    for (size_t t = 0; t < tileCount; ++t) {
        const auto bank = static_cast<size_t>(packing.bankOfSet[t]);
        banked.tileBanks[t] = request.firstBank + static_cast<int>(bank);
        // The bank's set includes all colours of this tile, so only pixel 0 turns into 0.
        for (uint8_t& p : screen.tiles[t]) p = indexIn[bank][p];
    }
    return banked;
}

}  // namespace tilvane
