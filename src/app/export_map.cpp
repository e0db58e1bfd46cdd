#include "app/export_map.h"

#include <utility>
#include <vector>

#include "app/export_c_settings.h"
#include "app/export_command.h"
#include "codegen/map_c.h"
#include "core/map/map_document.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/map_size_table.h"
#include "core/map/tile_set.h"
#include "formats/map_load.h"
#include "formats/sprite_set_load.h"

namespace tilvane {

namespace {

// What the map editor window holds for its C output, taken through the
// window's own steps from the opening to a Load.
struct MapEditorSession {
    MapEditBuffer engine;
    MapDocument document;
    TileSet tiles;

    // The opening with a tile set on a window opened for the first time: a
    // 16-colour set allows no rotate/scale map, the map takes the tile count,
    // and the map takes the size its kind and size index give.
    void Open(TileSet tileSet) {
        tiles = std::move(tileSet);
        if (tiles.is16Colour) {
            document.rotateScale = false;
            engine.SetRotateScale(false);
        }
        engine.SetTiles(tiles);
        engine.SetKeyMappings(document.keyMappings);
        ApplyMapSize();
    }

    // The "Rotate/Scale Map" handler as a Load runs it: the kind goes to the
    // map (a rotate/scale map keeps tile numbers below 256 and no flips),
    // then the map size.
    void ApplyMapKind() {
        engine.SetRotateScale(document.rotateScale);
        ApplyMapSize();
    }

    // The size the table gives for the kind and size index, the map clipped
    // or padded to it.
    void ApplyMapSize() {
        const MapSize size = MapSizeTable::SizeOf(document.rotateScale, document.sizeIndex);
        document.mapWidth = size.width;
        document.mapHeight = size.height;
        engine.ResizeMap(size.width, size.height, true);
    }
};

// Two files are read: a message names the one it is about.
Message About(const std::string& path, Message message) {
    message.text = path + ": " + message.text;
    return message;
}

}  // namespace

int RunMapExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    SpriteSetLoad set = LoadSpriteSetFile(options.tilesPath);
    if (!set.document) {
        Report({About(options.tilesPath, std::move(set.failure))}, err);
        return kExportFailed;
    }
    // As the main window's "Map Editor" button.
    if (!AllSpritesAreTiles(set.document->set)) {
        Report({About(options.tilesPath, TileSizeMessage())}, err);
        return kExportFailed;
    }

    MapEditorSession editor;
    editor.Open(BuildTileSet(set.document->set));
    MapLoadOutcome load =
        LoadMap(options.input, editor.tiles.is16Colour, editor.engine, editor.document);
    std::vector<Message> messages;
    for (Message& m : load.messages) messages.push_back(About(options.input, std::move(m)));
    if (!load.loaded) {
        Report(messages, err);
        return kExportFailed;
    }
    editor.ApplyMapKind();

    // The Generate C dialog: the command line's names over the window's, and
    // a name that cannot work refused as the dialog refuses it on OK.
    std::vector<Message> nameFailures;
    const auto dialog = [&](CSourceSettings& settings) {
        ResolvedCSettings resolved =
            ResolveCSettings(settings, load.droppedNames, options, "map file");
        if (!resolved.failures.empty()) {
            nameFailures = std::move(resolved.failures);
            return false;
        }
        settings = std::move(resolved.settings);
        return true;
    };
    const auto result = RunGenerateMapC(editor.document, editor.engine, editor.tiles, dialog);
    if (!result) {
        messages.insert(messages.end(), nameFailures.begin(), nameFailures.end());
        Report(messages, err);
        return kExportFailed;
    }
    const CSourceSettings& settings = editor.document.cSource;
    if (!options.quiet && !result->refusal) {
        if (result->files.header == WriteOutcome::Written)
            out << "wrote " << CHeaderPath(settings) << '\n';
        if (result->files.source == WriteOutcome::Written)
            out << "wrote " << CSourcePath(settings) << '\n';
    }
    out.flush();
    for (Message& m : MapCMessages(*result)) messages.push_back(std::move(m));
    Report(messages, err);
    return AnyFailure(messages) ? kExportFailed : kExportSucceeded;
}

}  // namespace tilvane
