/*
 * Runs the map form of the command by driving the real map editor without a window. The tile set
 * is loaded and checked first, then CommandMapEditor hands it to the editor and loads the map, and
 * RunMapExport generates the C with a callback in place of the dialog. Messages gather in one list
 * in the order they arise and are reported once, at whichever point the run ends.
 */
#include "app/export_map.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/export_c_settings.h"
#include "app/export_command.h"
#include "codegen/map_c.h"
#include "core/map/map_editor.h"
#include "core/map/map_editor_view.h"
#include "core/map/tile_set.h"
#include "formats/sprite_set_load.h"

namespace tilvane {

namespace {

// Two files are read: a message names the one it is about.
Message About(const std::string& path, Message message) {
    message.text = path + ": " + message.text;
    return message;
}

}  // namespace

SpriteSetLoad LoadMapTileSet(const std::string& path) {
    const auto isTile = [](int width, int height) {
        return width == TileSet::kTileSide && height == TileSet::kTileSide;
    };
    // The predicate lets the loader refuse a record by its size; recordRefused then tells that
    // refusal apart from a file that could not be read.
    SpriteSetLoad set = LoadSpriteSetFile(path, isTile);
    // A failure of the loader's own keeps its text. In the other branch recordRefused is tested
    // first, so document is dereferenced only when there is one.
    if (!set.document && !set.recordRefused) {
        set.failure = About(path, std::move(set.failure));
    } else if (set.recordRefused || !AllSpritesAreTiles(set.document->set)) {
        set.document.reset();
        set.failure = About(path, TileSizeMessage());
    }
    return set;
}

CommandMapEditor::CommandMapEditor(const SpriteSet& tileSet, const std::string& mapPath)
    : view(mapPath) {
    // The tiles go in before Open and Load, as from the main window, so that the map is loaded
    // against the set it will be drawn with.
    const TileSet tiles = BuildTileSet(tileSet);
    editor.SetTileImages(tiles.tileImages);
    editor.SetTileColourMode(tiles.is16Colour);
    editor.SetTileSprites(tiles.tileSprites);
    editor.Open();
    editor.Load();
    for (Message& m : view.messages) messages.push_back(About(mapPath, std::move(m)));
    view.messages.clear();
}

int RunMapExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    const SpriteSetLoad set = LoadMapTileSet(options.tilesPath);
    if (!set.document) {
        Report({set.failure}, err);
        return kExportFailed;
    }
    CommandMapEditor command(set.document->set, options.input);
    MapEditor& editor = command.editor;
    std::vector<Message> messages = std::move(command.messages);
    // Warnings from loading do not stop the run; they stay in messages and are reported at the end
    // with the rest.
    if (AnyFailure(messages)) {
        Report(messages, err);
        return kExportFailed;
    }

    // The Generate C dialog: the command line's names over the window's, and
    // a name that cannot work refused as the dialog refuses it on OK.
    std::vector<Message> nameFailures;
    // Returning false acts as Cancel in the dialog. The reasons cannot travel through that bool,
    // so they are left in nameFailures for the code after the call.
    const auto dialog = [&](CSourceSettings& settings) {
        ResolvedCSettings resolved =
            ResolveCSettings(settings, editor.droppedNames, options, "map file");
        if (!resolved.failures.empty()) {
            nameFailures = std::move(resolved.failures);
            return false;
        }
        settings = std::move(resolved.settings);
        return true;
    };
    const auto result =
        RunGenerateMapC(editor.document, editor.engine, editor.tiles, dialog, options.data);
    // No result means that the dialog callback gave false, so the reasons it left are added after
    // the warnings of loading.
    if (!result) {
        messages.insert(messages.end(), nameFailures.begin(), nameFailures.end());
        Report(messages, err);
        return kExportFailed;
    }
    const CSourceSettings& settings = editor.document.cSource;
    // Each file is tested for its own outcome, so when one write fails the files that were written
    // are still listed.
    if (!options.quiet && !result->refusal) {
        if (result->files.header == WriteOutcome::Written)
            out << "wrote " << CHeaderPath(settings) << '\n';
        if (result->files.source == WriteOutcome::Written)
            out << "wrote " << CSourcePath(settings) << '\n';
        if (result->binary == WriteOutcome::Written) out << "wrote " << result->binaryPath << '\n';
    }
    // Flushed before anything goes to err, so that on a shared terminal the progress lines come
    // ahead of the messages.
    out.flush();
    for (Message& m : MapCMessages(*result)) messages.push_back(std::move(m));
    Report(messages, err);
    return AnyFailure(messages) ? kExportFailed : kExportSucceeded;
}

}  // namespace tilvane
