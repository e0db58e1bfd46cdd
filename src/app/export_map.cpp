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

// The map editor window with no window, as the command drives it: the Load
// dialog picks the map file, the messages are kept, and everything else is
// a null window's.
class CommandMapEditorView : public NullMapEditorView {
  public:
    explicit CommandMapEditorView(std::string mapPath) : mapPath(std::move(mapPath)) {}

    std::optional<std::string> ChooseMapFile(bool save, const std::string&) override {
        if (save) return std::nullopt;
        return mapPath;
    }
    void ShowMessage(const Message& message) override { messages.push_back(message); }

    std::vector<Message> messages;

  private:
    std::string mapPath;
};

// Two files are read: a message names the one it is about.
Message About(const std::string& path, Message message) {
    message.text = path + ": " + message.text;
    return message;
}

}  // namespace

int RunMapExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    // As the main window's "Map Editor" button, told before the sprites are
    // made: a small file of many tiny sprites would take hundreds of MB.
    const auto isTile = [](int width, int height) {
        return width == TileSet::kTileSide && height == TileSet::kTileSide;
    };
    SpriteSetLoad set = LoadSpriteSetFile(options.tilesPath, isTile);
    if (!set.document && !set.recordRefused) {
        Report({About(options.tilesPath, std::move(set.failure))}, err);
        return kExportFailed;
    }
    if (set.recordRefused || !AllSpritesAreTiles(set.document->set)) {
        Report({About(options.tilesPath, TileSizeMessage())}, err);
        return kExportFailed;
    }

    // The main window's "Map Editor" button hands the window the tile set,
    // then the window opens for the first time and its "Load" runs.
    const TileSet tiles = BuildTileSet(set.document->set);
    CommandMapEditorView view(options.input);
    MapEditor editor(view);
    editor.SetTileImages(tiles.tileImages);
    editor.SetTileColourMode(tiles.is16Colour);
    editor.SetTileSprites(tiles.tileSprites);
    editor.Open();
    editor.Load();
    std::vector<Message> messages;
    for (Message& m : view.messages) messages.push_back(About(options.input, std::move(m)));
    if (AnyFailure(messages)) {
        Report(messages, err);
        return kExportFailed;
    }

    // The Generate C dialog: the command line's names over the window's, and
    // a name that cannot work refused as the dialog refuses it on OK.
    std::vector<Message> nameFailures;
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
        if (result->binary == WriteOutcome::Written) out << "wrote " << result->binaryPath << '\n';
    }
    out.flush();
    for (Message& m : MapCMessages(*result)) messages.push_back(std::move(m));
    Report(messages, err);
    return AnyFailure(messages) ? kExportFailed : kExportSucceeded;
}

}  // namespace tilvane
