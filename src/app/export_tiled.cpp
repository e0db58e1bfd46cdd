/*
 * Converts between a Tiled map and the program's own sprite set and map files, one function for
 * each direction. Both load and convert first, gather their outputs in a list, check with
 * SameFileFault that none would replace a file the run read, and only then pass the whole list to
 * WriteOutputs. A refusal before that point is reported on err and returns kExportFailed with
 * nothing written. The import direction also adds C data when options.fileName is set.
 */
#include "app/export_tiled.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/export_c_settings.h"
#include "app/export_command.h"
#include "app/export_map.h"
#include "app/export_outputs.h"
#include "codegen/map_c.h"
#include "codegen/sprite_set_c.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/map_editor.h"
#include "formats/indexed_image.h"
#include "formats/map_file.h"
#include "formats/sprite_set_file.h"
#include "formats/sprite_set_load.h"
#include "formats/tiled/tiled_import.h"
#include "formats/tiled/tiled_map.h"
#include "formats/tiled/tiled_writer.h"

namespace tilvane {

namespace {

// An empty path gives the text alone; otherwise "town.tmx" and "no layer" give "town.tmx: no
// layer".
Message About(const std::string& path, std::string text) {
    return ErrorMessage(path.empty() ? std::move(text) : path + ": " + std::move(text));
}

// The data the map editor's Generate C writes for the map with these tiles.
MapCData MapCDataOf(const MapFileContents& map, const SpriteSet& set) {
    // MapCValues takes the map as an edit buffer and the tiles as a plain list, so both are built
    // here from the loaded forms. The sprites are pushed in set order, which keeps list index t
    // equal to tile number t.
    MapEditBuffer engine;
    engine.ReplaceMap(map.width, map.height, map.entries);
    engine.SetTileCount(set.Count());
    std::vector<Sprite> tiles;
    for (int t = 0; t < set.Count(); ++t) tiles.push_back(set.At(t));
    const MapCLayout layout{map.rotateScale, map.sizeIndex, map.width, map.height,
                            set.is16Colour == 1};
    return MapCValues(engine, layout, tiles);
}

// "maps/town.tlx" gives "town".
std::string FileStem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

int RunTiledImport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    TiledImport imported;
    std::vector<ExportRead> inputs;
    // A refusal names the file the output would replace.
    const auto reads = [&inputs](const std::string& path) {
        inputs.push_back({path, path + ", which this run reads"});
    };
    reads(options.input);
    {
        // The file's bytes and the parsed map live only inside this block; the steps after it work
        // from imported and inputs.
        const TiledFileBytes file = ReadTiledFileFromDisk(options.input);
        if (!file.bytes) {
            Report({About(options.input, file.failure)}, err);
            return kExportFailed;
        }
        // The reader function is passed in so that ReadTiledMap can fetch further files itself.
        // Its failure therefore carries its own file name, which need not be options.input.
        const TiledMapRead read =
            ReadTiledMap(*file.bytes, options.input, options.layerName, ReadTiledFileFromDisk);
        if (!read.map) {
            Report({About(read.failure.file, read.failure.text)}, err);
            return kExportFailed;
        }
        // Tile set files and their images count as inputs too, so that SameFileFault below catches
        // an output path equal to one of them.
        for (const TiledTileSet& t : read.map->tileSets) {
            reads(t.file);
            if (!t.imagePath.empty()) reads(t.imagePath);
        }
        const TiledImportOptions importOptions{options.colours, options.intoPalette,
                                               options.rotateScale};
        imported = ImportTiledMap(*read.map, importOptions, ReadTiledImage);
    }
    if (imported.failure) {
        Report({About(imported.failure->file, imported.failure->text)}, err);
        return kExportFailed;
    }
    const SpriteSet& set = imported.set;
    MapFileContents& map = imported.map;

    std::optional<SetAndMapCNames> names;
    if (options.fileName) {
        names = ResolveSetAndMapCNames(options);
        if (!names->failures.empty()) {
            Report(names->failures, err);
            return kExportFailed;
        }
        // Has to come before FormatMapFile below, which is handed the map with these names in it.
        map.cSource = names->map;
    }
    std::vector<ExportOutput> outputs;
    const CSourceSettings setC = names ? names->set : CSourceSettings{};
    // The blank tile moves every tile number up by one: worth telling.
    std::string note = " (" + std::to_string(set.Count()) + " tiles";
    // With one tile in all, the blank is the whole set and no other number has moved, so nothing
    // is said. Otherwise 12 tiles give " (12 tiles, a blank tile 0 put first for the empty
    // cells)".
    if (imported.blankAdded && set.Count() > 1)
        note += ", a blank tile 0 put first for the empty cells";
    outputs.push_back(NamedOutput(options.saveSetPath.value_or(""), FormatSpriteSetFile(set, setC),
                                  "Failed to open file", note + ")"));
    outputs.push_back(NamedOutput(options.saveMapPath, FormatMapFile(map)));
    if (names) {
        const MapCData data = MapCDataOf(map, set);
        if (data.refusal) {
            Report({*data.refusal}, err);
            return kExportFailed;
        }
        // The same figures as the layout in MapCDataOf. The two must stay alike, or the C text
        // would describe another shape than the one the values were made for.
        const MapCLayout layout{map.rotateScale, map.sizeIndex, map.width, map.height,
                                set.is16Colour == 1};
        if (auto refusal = AddSetAndMapC(outputs, SpriteSetCSource(set), names->set, names->map,
                                         layout, data.values, options.data)) {
            Report({*refusal}, err);
            return kExportFailed;
        }
    }
    // Comes after AddSetAndMapC, so that the C outputs are compared with the inputs as well.
    if (auto fault = SameFileFault(inputs, outputs)) {
        Report({*fault}, err);
        return kExportFailed;
    }
    return WriteOutputs(outputs, options.quiet, out, err);
}

int RunToTiled(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    // As tilvane-export map: the map editor opened with the set loads the map.
    const SpriteSetLoad loaded = LoadMapTileSet(options.tilesPath);
    if (!loaded.document) {
        Report({loaded.failure}, err);
        return kExportFailed;
    }
    const SpriteSet& set = loaded.document->set;
    // editor is a reference into command, so command has to stay alive as long as editor is used.
    CommandMapEditor command(set, options.input);
    const MapEditor& editor = command.editor;
    std::vector<Message> messages = std::move(command.messages);
    // Messages that are no failure are kept and reported just before writing, once the remaining
    // checks have passed.
    if (AnyFailure(messages)) {
        Report(messages, err);
        return kExportFailed;
    }

    TiledMapOut map;
    map.width = editor.document.mapWidth;
    map.height = editor.document.mapHeight;
    // Row by row, so cell (x, y) lands at index y * width + x: in a map 32 wide, cell (3, 2) is
    // entry 67.
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) map.entries.push_back(editor.engine.EntryOrBlank(x, y));
    // A pointer, not a copy: loaded owns the set and must outlive the formatting below.
    map.set = &set;
    map.tileSetName = FileStem(options.tilesPath);
    // "out/town.tmx" gives "out/town.png" as the file to write, while the map itself stores just
    // "town.png" and so finds its image in its own folder.
    const std::filesystem::path imagePath =
        std::filesystem::path(options.outputPath).replace_extension(".png");
    map.imageSource = imagePath.filename().string();

    const std::string extension = std::filesystem::path(options.outputPath).extension().string();
    std::vector<ExportOutput> outputs;
    // Only .tmx selects XML; .tmj and .json both get the JSON form.
    outputs.push_back(
        NamedOutput(options.outputPath, extension == ".tmx" ? FormatTmx(map) : FormatTmj(map)));
    std::string png = FormatTileSheetPng(set);
    // An empty string is the sign of failure. The map text is already in outputs but not on disk,
    // so returning here leaves neither file.
    if (png.empty()) {
        Report({ErrorMessage("The tile set image could not be made")}, err);
        return kExportFailed;
    }
    outputs.push_back(NamedOutput(imagePath.string(), std::move(png), "Failed to open file",
                                  " (" + std::to_string(set.Count()) + " tiles)"));
    const std::vector<ExportRead> reads = {
        {options.input, options.input + ", which this run reads"},
        {options.tilesPath, options.tilesPath + ", which this run reads"}};
    if (auto fault = SameFileFault(reads, outputs)) {
        Report({*fault}, err);
        return kExportFailed;
    }
    Report(messages, err);
    return WriteOutputs(outputs, options.quiet, out, err);
}

}  // namespace tilvane
