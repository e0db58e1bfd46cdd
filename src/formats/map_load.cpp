/*
 * Loads a map file in two stages. LoadMapFile reads and checks the file and turns each way of
 * failing into a message, without touching the editor. LoadMap then copies accepted contents into
 * the document and the engine, which must end up with the same map size and key mappings.
 */
#include "formats/map_load.h"

#include <utility>

#include "core/map/map_edit_buffer.h"
#include "formats/document_lines.h"
#include "formats/read_whole_file.h"

namespace tilvane {

namespace {

std::string DamagedText(const std::string& reason) {
    return "This map file is damaged (" + reason +
           ").\nIt cannot be loaded; the map has not been changed.";
}

MapFileLoad Refused(std::string text) {
    MapFileLoad load;
    load.failure = ErrorMessage(std::move(text));
    return load;
}

}  // namespace

MapFileLoad LoadMapFile(const std::string& path, int tileCount, bool is16Colour) {
    // The reader gets the same limit that ReadMapFile checks, so both cases can give the same
    // message.
    const FileBytes file = ReadWholeFile(path, kMaxMapFileBytes);
    if (file.status == FileReadStatus::CannotOpen) return Refused("Failed to open file");
    if (file.status == FileReadStatus::TooLarge) {
        return Refused(
            DamagedText("it is larger than " + std::to_string(kMaxMapFileBytes >> 20) + " MB"));
    }

    MapReadResult read = ReadMapFile(file.bytes, tileCount, is16Colour);
    switch (read.status) {
        case MapReadStatus::NotMapFile:
            return Refused("Not a Tilvane Map File!");
        case MapReadStatus::NewerVersion:
            return Refused(NewerVersionText(read.detail));
        case MapReadStatus::RotateScaleIn16Colour:
            return Refused("Can't open a rotate/scale map in 16 colour mode");
        case MapReadStatus::Damaged:
            return Refused(DamagedText(read.detail));
        case MapReadStatus::Loaded:
            break;
    }
    MapFileLoad load;
    load.contents = std::move(read.contents);
    load.reduced = read.reduced;
    return load;
}

MapLoadOutcome LoadMap(const std::string& path, bool is16Colour, MapEditBuffer& engine,
                       MapDocument& document) {
    // Set before the file is read, so the path is kept even when the load is refused.
    document.mapFilePath = path;
    // Tiles are cut down to the engine's present tile count, so the tile set has to be in place
    // before the map is loaded.
    MapFileLoad load = LoadMapFile(path, engine.TileCount(), is16Colour);
    if (!load.contents) {
        MapLoadOutcome refused;
        refused.messages.push_back(load.failure);
        return refused;
    }

    MapFileContents& contents = *load.contents;
    document.rotateScale = contents.rotateScale;
    document.sizeIndex = contents.sizeIndex;
    document.mapWidth = contents.width;
    document.mapHeight = contents.height;
    document.cSource = std::move(contents.cSource);

    // The undo copy is the loaded map too, so no Undo brings back the map
    // from before the load, even before the window's refresh.
    engine.ReplaceMap(contents.width, contents.height, contents.entries);

    // Without a table, as from version 1, both sides keep their mappings. Otherwise the document
    // takes the table first and the engine is set from the document, since the moved-from contents
    // must not be read again.
    if (contents.keyMappings) {
        document.keyMappings = std::move(*contents.keyMappings);
        engine.SetKeyMappings(document.keyMappings);
    }

    MapLoadOutcome outcome;
    outcome.loaded = true;
    outcome.droppedNames = std::move(contents.droppedNames);
    if (load.reduced) {
        outcome.messages.push_back({"Some tile numbers in the map were reduced\n(the map was "
                                    "designed with a larger tile set)",
                                    "Warning", MessageIcon::Notice});
    }
    return outcome;
}

}  // namespace tilvane
