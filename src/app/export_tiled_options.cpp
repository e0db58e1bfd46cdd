/*
 * Checks how the options of the two Tiled forms fit together, and holds their help text.
 * CheckTiledOptions returns the first complaint as text ready to show, or nullopt when there is
 * none; it looks at the options only and opens no file. The to-tiled form is settled in its own
 * branch, which returns before the checks of the tiled form.
 */
#include "app/export_tiled_options.h"

#include <filesystem>

namespace tilvane {

std::optional<std::string> CheckTiledOptions(const ExportOptions& options, bool saveSetGiven,
                                             bool fileGiven, const char* givenWithoutFile) {
    if (options.form == ExportForm::ToTiled) {
        if (options.tilesPath.empty())
            return "tilvane-export to-tiled needs --tiles SET.tlx, the set of the map's tiles";
        if (options.outputPath.empty())
            return "tilvane-export to-tiled needs -o MAP.tmx (or MAP.tmj), the Tiled map to write";
        // The extension starts at the last dot: "town.v2.tmj" gives ".tmj". A name without a dot,
        // or one that is just ".tmx", has an empty extension and is refused. The comparison is
        // case-sensitive, so "town.TMX" is refused too.
        const std::string extension = std::filesystem::path(options.outputPath).extension();
        if (extension != ".tmx" && extension != ".tmj" && extension != ".json") {
            return "-o " + options.outputPath +
                   ": a Tiled map is written as .tmx (XML) or .tmj or .json (JSON)";
        }
        return std::nullopt;
    }
    if (!saveSetGiven || options.saveMapPath.empty())
        return "tilvane-export tiled needs --save-set SET.tlx and --save-map MAP.tlm";
    if (options.rotateScale && options.colours == 16)
        return "--rotate-scale: a rotate/scale map has 256-colour tiles, not --colours 16";
    // givenWithoutFile is the option to name in the message, or null when there is none to
    // complain about: "-d" gives "-d goes with -f, which writes the C files".
    if (!fileGiven && givenWithoutFile != nullptr)
        return std::string(givenWithoutFile) + " goes with -f, which writes the C files";
    return std::nullopt;
}

// Wrapped and aligned by hand, with a newline at the end so that more text can follow. By the
// index rule it quotes, pixel value 37 is colour 5 of bank 2, as 2 x 16 + 5 = 37.
std::string TiledUsage() {
    return "Tiled form (an orthogonal .tmx or .tmj of 8x8 tiles; rotated cells are refused;\n"
           "tile set images indexed or true-colour, PNG or BMP; a tile set's transparent\n"
           "colour is colour 0):\n"
           "      --save-set FILE   the tile sets' tiles in order as 8x8 sprites tile0, ...\n"
           "      --save-map FILE   the map, of the smallest GBA size that holds the layer\n"
           "      --layer NAME      the tile layer to take when the map has several\n"
           "      --rotate-scale    a rotate/scale map (256 colours, no flips)\n"
           "      --colours 16|256  colour mode of the tiles (default: the map property\n"
           "                        gba_colours, else the first indexed tile set image's,\n"
           "                        else 16)\n"
           "      --into-palette N  bank 0-15 of 16-colour tiles that neither their pixels\n"
           "                        (an 8-bit image, index bank x 16 + colour) nor the\n"
           "                        tile set property gba_bank tell; the first bank the\n"
           "                        tiles of true-colour images are packed into\n"
           "  -f, -a, -d            also the C, as in the screen form\n"
           "\n"
           "To-Tiled form:\n"
           "      --tiles SET.tlx   the sprite set whose 8x8 sprites are the map's tiles\n"
           "  -o, --output FILE     the Tiled map; its tile set image goes beside it, with\n"
           "                        the name of the map and .png: 8-bit, the set's 256\n"
           "                        colours, 16 tiles a row\n";
}

}  // namespace tilvane
