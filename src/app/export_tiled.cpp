#include "app/export_tiled.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/export_c_settings.h"
#include "app/export_command.h"
#include "codegen/c_data_array.h"
#include "codegen/c_output_files.h"
#include "codegen/map_c.h"
#include "codegen/sprite_set_c.h"
#include "core/atomic_file.h"
#include "core/c_names.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/map_editor.h"
#include "core/map/map_editor_view.h"
#include "core/map/tile_set.h"
#include "formats/indexed_image.h"
#include "formats/map_file.h"
#include "formats/sprite_set_file.h"
#include "formats/sprite_set_load.h"
#include "formats/tiled/tiled_import.h"
#include "formats/tiled/tiled_map.h"
#include "formats/tiled/tiled_writer.h"

namespace tilvane {

namespace {

// The map's C goes beside the set's under these names, as in the screen form.
constexpr std::string_view kMapSuffix = "_map";

Message About(const std::string& path, std::string text) {
    return ErrorMessage(path.empty() ? std::move(text) : path + ": " + std::move(text));
}

// One file of the run, its bytes made before any file is touched.
struct Output {
    std::string path;
    std::string bytes;
    const char* what;  // for the message of a file that cannot be created
    std::string note;  // after "wrote PATH" on success
};

std::filesystem::path Identity(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return std::filesystem::path(path).lexically_normal();
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

// An output at a file the run read would replace it; two outputs at one
// file would leave whichever came last.
std::optional<Message> SameFileFault(const std::vector<std::string>& inputs,
                                     const std::vector<Output>& outputs) {
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::filesystem::path target = Identity(outputs[i].path);
        for (const std::string& input : inputs) {
            if (Identity(input) == target) {
                return ErrorMessage(outputs[i].path + " is " + input +
                                    ", which this run reads; it would be overwritten");
            }
        }
        for (size_t j = 0; j < i; ++j) {
            if (Identity(outputs[j].path) == target) {
                return ErrorMessage(outputs[j].path + " and " + outputs[i].path +
                                    " are the same file; give each output a file of its own");
            }
        }
    }
    return std::nullopt;
}

// Every file is created before any is written, and put in place only when
// all are written whole.
int WriteTogether(const std::vector<Output>& outputs, bool quiet, std::ostream& out,
                  std::ostream& err) {
    std::vector<Message> failures;
    std::vector<std::unique_ptr<AtomicFile>> files;
    for (const Output& output : outputs) {
        auto& file = files.emplace_back(std::make_unique<AtomicFile>());
        if (file->Open(output.path)) continue;
        std::string text = output.what != nullptr ? output.what : "Failed to open file";
        if (file->OpenFailure() == WriteOutcome::NotPlainFile)
            text.append("\n").append(kNotPlainFileNote);
        failures.push_back(ErrorMessage(output.path + ": " + text));
    }
    if (!failures.empty()) {
        Report(failures, err);
        return kExportFailed;
    }
    std::vector<AtomicFile*> committed;
    for (size_t i = 0; i < outputs.size(); ++i) {
        files[i]->Write(outputs[i].bytes);
        committed.push_back(files[i].get());
    }
    const std::vector<WriteOutcome> outcomes = CommitTogether(committed);
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (outcomes[i] != WriteOutcome::Written) {
            failures.push_back(ErrorMessage(
                outputs[i].path + ": Failed to write file; any file already there is unchanged"));
            continue;
        }
        if (!quiet) out << "wrote " << outputs[i].path << outputs[i].note << '\n';
    }
    out.flush();
    Report(failures, err);
    return failures.empty() ? kExportSucceeded : kExportFailed;
}

// The set's C names from -f and -a in the folder of -d or of the set file;
// the map's the same with "_map" added, in the folder of -d or of the map file.
struct TiledCNames {
    CSourceSettings set;
    CSourceSettings map;
    std::vector<Message> failures;
};

TiledCNames ResolveNames(const ExportOptions& options) {
    TiledCNames names;
    const CSourceSettings fromOptions{DirectoryOfPath(options.saveSetPath.value_or("")),
                                      *options.fileName,
                                      options.arrayName.value_or(*options.fileName)};
    ResolvedCSettings set = ResolveCSettings(fromOptions, {}, options);
    if (!set.failures.empty()) {
        names.failures = std::move(set.failures);
        return names;
    }
    names.set = std::move(set.settings);
    names.map = names.set;
    if (!options.directory)
        names.map.directory = WithFolderSeparator(DirectoryOfPath(options.saveMapPath));
    names.map.fileName += kMapSuffix;
    names.map.arrayName += kMapSuffix;
    const auto room = [&](const std::string& given, const std::string& made, const char* what,
                          const char* option) {
        if (CNameLength(made) <= kMaxCNameLength) return;
        names.failures.push_back(ErrorMessage(std::string("The ") + what + " \"" + given +
                                              "\" leaves no room for \"_map\" in the " + what +
                                              " of the map's C (at most " +
                                              std::to_string(kMaxCNameLength - kMapSuffix.size()) +
                                              " characters); give a shorter one with " + option));
    };
    room(names.set.fileName, names.map.fileName, "file name", "--file");
    room(names.set.arrayName, names.map.arrayName, "array name", "--array");
    return names;
}

// The data the map editor's Generate C writes for the map with these tiles.
MapCData MapCDataOf(const MapFileContents& map, const SpriteSet& set) {
    MapEditBuffer engine;
    engine.ReplaceMap(map.width, map.height, map.entries);
    engine.SetTileCount(set.Count());
    std::vector<Sprite> tiles;
    for (int t = 0; t < set.Count(); ++t) tiles.push_back(set.At(t));
    const MapCLayout layout{map.rotateScale, map.sizeIndex, map.width, map.height,
                            set.is16Colour == 1};
    return MapCValues(engine, layout, tiles);
}

// The map editor window with no window, as the command drives it: the Load
// dialog picks the map file and the messages are kept.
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

std::string FileStem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace

int RunTiledImport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    TiledImport imported;
    std::vector<std::string> inputs{options.input};
    {
        const TiledFileBytes file = ReadTiledFileFromDisk(options.input);
        if (!file.bytes) {
            Report({About(options.input, file.failure)}, err);
            return kExportFailed;
        }
        const TiledMapRead read =
            ReadTiledMap(*file.bytes, options.input, options.layerName, ReadTiledFileFromDisk);
        if (!read.map) {
            Report({About(read.failure.file, read.failure.text)}, err);
            return kExportFailed;
        }
        for (const TiledTileSet& t : read.map->tileSets) {
            inputs.push_back(t.file);
            if (!t.imagePath.empty()) inputs.push_back(t.imagePath);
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

    std::optional<TiledCNames> names;
    if (options.fileName) {
        names = ResolveNames(options);
        if (!names->failures.empty()) {
            Report(names->failures, err);
            return kExportFailed;
        }
        map.cSource = names->map;
    }
    std::vector<Output> outputs;
    const CSourceSettings setC = names ? names->set : CSourceSettings{};
    // The blank tile moves every tile number up by one: worth telling.
    std::string note = " (" + std::to_string(set.Count()) + " tiles";
    if (imported.blankAdded && set.Count() > 1)
        note += ", a blank tile 0 put first for the empty cells";
    outputs.push_back(
        {options.saveSetPath.value_or(""), FormatSpriteSetFile(set, setC), nullptr, note + ")"});
    outputs.push_back({options.saveMapPath, FormatMapFile(map), nullptr, ""});
    if (names) {
        const MapCData data = MapCDataOf(map, set);
        if (data.refusal) {
            Report({*data.refusal}, err);
            return kExportFailed;
        }
        const MapCLayout layout{map.rotateScale, map.sizeIndex, map.width, map.height,
                                set.is16Colour == 1};
        // At most 1024 tiles and a 128 x 128 map: far below the BIOS's size limit.
        const CompressedData tileData =
            MakeCDataArray(SpriteSetDataValues(SpriteSetCSource(set)), options.data).data;
        const CompressedData mapData = MakeCDataArray(data.values, options.data).data;
        const bool compressed = options.data.compression != Compression::None;
        outputs.push_back({CHeaderPath(names->set),
                           FormatSpriteSetHeader(set, names->set, &tileData).text,
                           "Failed to create header file", ""});
        outputs.push_back({CSourcePath(names->set),
                           FormatSpriteSetSource(set, names->set, &tileData),
                           "Failed to create source file", ""});
        outputs.push_back({CHeaderPath(names->map),
                           FormatMapHeader(names->map, layout, data.values.size(), &mapData),
                           "Failed to create header file", ""});
        outputs.push_back({CSourcePath(names->map),
                           compressed ? FormatCompressedMapSource(names->map, mapData)
                                      : FormatMapSource(names->map, data.values),
                           "Failed to create source file", ""});
        if (options.data.binary) {
            for (const auto& [c, array] :
                 {std::pair{&names->set, &tileData}, std::pair{&names->map, &mapData}})
                outputs.push_back({CBinaryPath(*c),
                                   std::string(array->bytes.begin(), array->bytes.end()),
                                   "Failed to create binary file", ""});
        }
    }
    if (auto fault = SameFileFault(inputs, outputs)) {
        Report({*fault}, err);
        return kExportFailed;
    }
    return WriteTogether(outputs, options.quiet, out, err);
}

int RunToTiled(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    SpriteSetLoad loaded = LoadSpriteSetFile(options.tilesPath);
    if (!loaded.document) {
        Report({About(options.tilesPath, loaded.failure.text)}, err);
        return kExportFailed;
    }
    const SpriteSet& set = loaded.document->set;
    if (!AllSpritesAreTiles(set)) {
        Report({About(options.tilesPath, TileSizeMessage().text)}, err);
        return kExportFailed;
    }

    // As tilvane-export map: the main window's "Map Editor" hands the window
    // the tile set, then its "Load" reads the map.
    const TileSet tiles = BuildTileSet(set);
    CommandMapEditorView view(options.input);
    MapEditor editor(view);
    editor.SetTileImages(tiles.tileImages);
    editor.SetTileColourMode(tiles.is16Colour);
    editor.SetTileSprites(tiles.tileSprites);
    editor.Open();
    editor.Load();
    std::vector<Message> messages;
    for (Message& m : view.messages) {
        m.text = options.input + ": " + m.text;
        messages.push_back(std::move(m));
    }
    if (AnyFailure(messages)) {
        Report(messages, err);
        return kExportFailed;
    }

    TiledMapOut map;
    map.width = editor.document.mapWidth;
    map.height = editor.document.mapHeight;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) map.entries.push_back(editor.engine.EntryOrBlank(x, y));
    map.set = &set;
    map.tileSetName = FileStem(options.tilesPath);
    const std::filesystem::path imagePath =
        std::filesystem::path(options.outputPath).replace_extension(".png");
    map.imageSource = imagePath.filename().string();

    const std::string extension = std::filesystem::path(options.outputPath).extension().string();
    std::vector<Output> outputs;
    outputs.push_back(
        {options.outputPath, extension == ".tmx" ? FormatTmx(map) : FormatTmj(map), nullptr, ""});
    std::string png = FormatTileSheetPng(set);
    if (png.empty()) {
        Report({ErrorMessage("The tile set image could not be made")}, err);
        return kExportFailed;
    }
    outputs.push_back({imagePath.string(), std::move(png), nullptr,
                       " (" + std::to_string(set.Count()) + " tiles)"});
    if (auto fault = SameFileFault({options.input, options.tilesPath}, outputs)) {
        Report({*fault}, err);
        return kExportFailed;
    }
    Report(messages, err);
    return WriteTogether(outputs, options.quiet, out, err);
}

}  // namespace tilvane
