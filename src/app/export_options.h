#pragma once

#include <optional>
#include <string>
#include <vector>

#include "codegen/c_data_array.h"
#include "core/bitmap_import.h"
#include "core/map/screen_tiles.h"

namespace tilvane {

// The uses of tilvane-export, told by the first argument.
enum class ExportForm {
    Sprites,  // tilvane-export [options] INPUT: a set file or a bitmap
    Map,      // tilvane-export map MAP.tlm --tiles SET.tlx
    Screen,   // tilvane-export screen IMAGE ...: a picture into tiles and a map
    Tiled,    // tilvane-export tiled MAP.tmx ...: a Tiled map into a set and a map
    ToTiled,  // tilvane-export to-tiled MAP.tlm --tiles SET.tlx -o MAP.tmx
};

// What the command line of tilvane-export asks for. Options left out are empty
// and take the defaults of the input.
struct ExportOptions {
    ExportForm form = ExportForm::Sprites;
    std::string input;
    std::optional<std::string> directory;
    std::optional<std::string> fileName;
    std::optional<std::string> arrayName;
    std::optional<std::string> saveSetPath;
    bool quiet = false;
    CDataOptions data;  // --compress and --binary, every form

    // Bitmap input only.
    std::optional<int> shapeIndex;  // a row of the shape table
    bool multiple = false;
    std::optional<int> colours;      // 16 or 256
    std::optional<int> intoPalette;  // 0-15
    bool noPalette = false;

    // The map form.
    std::string tilesPath;  // --tiles, the set whose sprites are the tiles

    // The screen form; it also takes colours, intoPalette and saveSetPath.
    int mapSizeIndex = 0;  // a row of the map size table of the map's kind
    TileReduce reduce = TileReduce::Tiles;
    std::string saveMapPath;
    bool rotateScale = false;                 // a rotate/scale map of 256 colours
    std::optional<BitmapColour> transparent;  // pixels of this colour become colour 0
    std::optional<int> banks;                 // 1-16: the most palette banks the tiles take

    // The Tiled forms: tiled also takes colours, intoPalette, saveSetPath,
    // saveMapPath and rotateScale; to-tiled takes tilesPath.
    std::string layerName;  // --layer, the tile layer of several
    std::string outputPath;  // -o, the Tiled map to-tiled writes

    // True when some option that only a bitmap input takes was given.
    bool HasBitmapOptions() const {
        return shapeIndex || multiple || colours || intoPalette || noPalette;
    }
};

enum class ExportAction { Export, Help, Version, UsageError };

struct ParsedCommandLine {
    ExportAction action = ExportAction::UsageError;
    ExportOptions options;  // when Export
    std::string error;      // when UsageError: what was wrong, one line
};

// Parses the arguments after the program name. A first argument "map",
// "screen", "tiled" or "to-tiled" names that form (a set file of that name is given as ./map); each
// form refuses the options of the others and needs its own. Long options take their value
// as the next argument or after '='; short ones as the next argument or
// joined to the letter. "--" ends the options.
ParsedCommandLine ParseExportCommandLine(const std::vector<std::string>& args);

// The text of --help, every form.
std::string ExportUsage();

}  // namespace tilvane
