#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/export_options.h"
#include "core/c_source_settings.h"
#include "core/map/screen_tiles.h"
#include "core/message.h"
#include "core/screen/colour_picture.h"
#include "core/sprite_set.h"
#include "formats/map_file.h"

namespace tilvane {

// The set of a screen: 8 x 8 sprites tile0, tile1, ... kept as their cells,
// not as the sprite model's 64 x 64 blocks, up to the files.
struct ScreenSet {
    Palette palette{};
    bool sixteenColours = true;
    std::vector<TilePixels> tiles;
    std::vector<int> banks;  // per tile, its palette bank in 16-colour mode
    std::vector<std::string> names;

    int Count() const { return static_cast<int>(tiles.size()); }
};

// A screen picture made into a tile set and a map, as the files store them.
struct ScreenDocuments {
    ScreenSet set;                   // the tiles in the picture's palette
    MapFileContents map;             // the picture at the top left, tile 0 elsewhere
    CSourceSettings setC;            // the set's C output; empty names without -f
    std::vector<uint16_t> mapCData;  // with -f: the map's C data as the editor writes it
    std::vector<Message> failures;   // why there is nothing
    int banks = 0;                   // palette banks of a picture cut by its colours
};

// Everything of tilvane-export screen before a file is written: the picture's
// checks, the cut, the tile count and the names. The picture's colours go
// into bank options.intoPalette of the initial palette, as the import puts
// them, and in 16-colour mode every tile takes that bank.
ScreenDocuments MakeScreenDocuments(const DecodedBitmap& picture, const ExportOptions& options);

// The same for a picture taken by its colours (true-colour, an indexed one
// whose colours are not the mode's, or with --transparent): the tiles go into
// as few palette banks of 15 colours as the packing finds, from bank
// options.intoPalette, or into the 256-colour palette; backdrop is entry 0 of
// the palette and of every bank used.
ScreenDocuments MakeColourScreenDocuments(const ColourPicture& picture, GbaColour backdrop,
                                          const ExportOptions& options);

// Reads options.input and makes its documents: an indexed picture whose colour
// count is the mode's, without --transparent, as the import cuts it; any other
// picture by its colours.
ScreenDocuments ReadScreenDocuments(const ExportOptions& options);

// tilvane-export screen: the picture options.input cut into unique tiles
// and a text map, saved as options.saveSetPath and options.saveMapPath and,
// with -f, the C of both. A refusal writes nothing; otherwise every file is
// written whole before any replaces its target. 0 when all were written.
int RunScreenExport(const ExportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tilvane
