#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/export_test_support.h"
#include "codegen/map_c.h"
#include "core/map/map_document.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/map_size_table.h"
#include "core/map/tile_set.h"
#include "formats/map_load.h"

namespace tilvane::testing {

// The map editor window as a user drives it, on the core parts the window
// is made of: the main window loads the set and presses "Map Editor"; the
// window opens with the tile set for the first time, loads the map file and
// runs its "Rotate/Scale Map" handler.
struct EditorWithMap {
    StartedWorkspace main;
    bool opened = false;
    TileSet tiles;
    MapEditBuffer engine;
    MapDocument document;
    MapLoadOutcome load;

    EditorWithMap(const std::string& setPath, const std::string& mapPath) {
        main.ws.LoadSpriteSet(setPath);
        main.view.onMapEditor = [&](const TileSet& given) {
            opened = true;
            tiles = given;
            // Opening: no rotate/scale map in 16-colour mode, the tile count
            // clamps the map, then the size of the kind and size index.
            if (tiles.is16Colour) {
                document.rotateScale = false;
                engine.SetRotateScale(false);
            }
            engine.SetTiles(tiles);
            TakeTableSize();
            load = LoadMap(mapPath, tiles.is16Colour, engine, document);
            if (!load.loaded) return;
            engine.SetRotateScale(document.rotateScale);
            TakeTableSize();
        };
        main.ws.OpenMapEditor();
    }

    void TakeTableSize() {
        const MapSize size = MapSizeTable::SizeOf(document.rotateScale, document.sizeIndex);
        document.mapWidth = size.width;
        document.mapHeight = size.height;
        engine.ResizeMap(size.width, size.height, true);
    }

    // "Generate C" with the dialog confirmed after the folder was changed to
    // folder (names as the dialog shows them unless given); the messages shown.
    std::vector<Message> GenerateC(const std::filesystem::path& folder,
                                   const std::string& fileName = {},
                                   const std::string& arrayName = {}) {
        return GenerateMapC(document, engine, tiles, [&](CSourceSettings& settings) {
            settings.directory = folder.string() + "/";
            if (!fileName.empty()) settings.fileName = fileName;
            if (!arrayName.empty()) settings.arrayName = arrayName;
            return true;
        });
    }
};

}  // namespace tilvane::testing
