#pragma once

#include <optional>
#include <vector>

#include "core/colour.h"
#include "core/map/screen_tiles.h"
#include "core/message.h"
#include "core/screen/bank_packing.h"
#include "core/screen/colour_picture.h"

namespace tilvane {

// A picture cut into 8 x 8 cells of colour numbers and merged as the
// reduction says: 0 is transparent, n the colour colours[n - 1], numbered in
// the order the cells first show them. Cells of the same colours are one
// tile, so the count of tiles is already the count the set will have.
struct ColourCut {
    ScreenTiles screen;
    std::vector<GbaColour> colours;
    std::optional<Message> failure;  // why the picture cannot be cut
};

// Refuses, in 16-colour mode, the first cell of more than 15 colours besides
// colour 0 (its column and row in tiles and pixels, and its count), and a
// picture of more than 255 colours (in 16-colour mode as the banks it needs
// at least).
ColourCut CutColourScreen(const ColourPicture& picture, bool sixteenColours, TileReduce reduce);

// Where the tiles' colours go.
struct BankRequest {
    bool sixteenColours = true;
    int firstBank = 0;  // the bank of the first group, the others after it
    int maxBanks = 16;  // banks the groups may take
    BankPackingLimits limits;
};

// The tiles with palette indexes: in 16-colour mode indexes into the bank of
// each tile, in 256-colour mode into the palette. Entry 0 is the backdrop;
// the colours fill each bank (or the palette) from entry 1.
struct BankedScreen {
    ScreenTiles screen;
    std::vector<int> tileBanks;  // per tile, the palette bank (firstBank in 256-colour mode)
    // The colours of entries 1, 2, ... of bank firstBank + k (of the palette in 256-colour mode).
    std::vector<std::vector<GbaColour>> bankColours;
    std::optional<Message> failure;
};

// Groups the tiles of a cut into as few banks of 15 colours as it can find
// (one group in 256-colour mode) and turns their colour numbers into the
// indexes of their bank; refuses a picture that needs more than maxBanks,
// saying how many it needs. Two tiles stay apart, as their colours differ.
BankedScreen AssignBanks(ColourCut cut, const BankRequest& request);

}  // namespace tilvane
