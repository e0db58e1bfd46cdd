#include "app/export_screen.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/export_c_settings.h"
#include "app/export_command.h"
#include "app/export_input.h"
#include "codegen/c_output_files.h"
#include "codegen/map_c.h"
#include "codegen/sprite_set_c.h"
#include "core/atomic_file.h"
#include "core/c_names.h"
#include "core/colour.h"
#include "core/map/map_edit_buffer.h"
#include "core/map/map_size_table.h"
#include "formats/indexed_image.h"
#include "formats/map_file.h"
#include "formats/sprite_set_file.h"

namespace tilvane {

namespace {

constexpr int kSide = ScreenTiles::kSide;
// The map's C goes beside the set's under these names.
constexpr std::string_view kMapSuffix = "_map";

std::string Pixels(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

std::optional<Message> PictureFault(const IndexedBitmap& picture, int sizeIndex) {
    const int width = picture.BitmapWidth();
    const int height = picture.BitmapHeight();
    if (width < kSide || height < kSide || width % kSide != 0 || height % kSide != 0) {
        return ErrorMessage(
            "The picture is " + Pixels(width, height) +
            "; it is cut into 8x8 tiles, so its width and height must be multiples of 8");
    }
    const MapSize size = MapSizeTable::SizeOf(false, sizeIndex);
    if (width > size.width * kSide || height > size.height * kSide) {
        return ErrorMessage("The picture is " + Pixels(width, height) + ", larger than the " +
                            MapSizeTable::Label(false, sizeIndex) + " map");
    }
    return std::nullopt;
}

std::optional<Message> TileCountFault(const ScreenTiles& screen, TileReduce reduce) {
    const size_t count = screen.tiles.size();
    if (count <= static_cast<size_t>(kTextMapEntryTiles)) return std::nullopt;
    const std::string limit =
        "; a text map can address at most " + std::to_string(kTextMapEntryTiles);
    if (reduce == TileReduce::None) {
        return ErrorMessage("The picture needs " + std::to_string(count) +
                            " tiles, one for each of its " + std::to_string(screen.cells.size()) +
                            " cells and the blank tile 0" + limit +
                            " (--reduce tiles keeps equal tiles once)");
    }
    std::string text = "The picture has " + std::to_string(count) +
                       " different tiles, the blank tile 0 included" + limit;
    if (reduce == TileReduce::Tiles) text += " (--reduce flips keeps mirrored tiles once)";
    return ErrorMessage(std::move(text));
}

// The set's names from -f and -a (the array name defaulting to the file
// name), in the folder of -d or of the set file; the map's the same with
// "_map" added, in the folder of -d or of the map file.
void ResolveScreenNames(const ExportOptions& options, ScreenDocuments& documents) {
    if (!options.fileName) return;
    const CSourceSettings fromOptions{DirectoryOfPath(options.saveSetPath.value_or("")),
                                      *options.fileName,
                                      options.arrayName.value_or(*options.fileName)};
    ResolvedCSettings set = ResolveCSettings(fromOptions, {}, options);
    if (!set.failures.empty()) {
        documents.failures = std::move(set.failures);
        return;
    }
    documents.setC = std::move(set.settings);

    CSourceSettings map = documents.setC;
    if (!options.directory)
        map.directory = WithFolderSeparator(DirectoryOfPath(options.saveMapPath));
    map.fileName += kMapSuffix;
    map.arrayName += kMapSuffix;
    const auto room = [&](const std::string& given, const std::string& made, const char* what,
                          const char* option) {
        if (CNameLength(made) <= kMaxCNameLength) return;
        documents.failures.push_back(ErrorMessage(
            std::string("The ") + what + " \"" + given + "\" leaves no room for \"_map\" in the " +
            what + " of the map's C (at most " +
            std::to_string(kMaxCNameLength - kMapSuffix.size()) +
            " characters); give a shorter one with " + option));
    };
    room(documents.setC.fileName, map.fileName, "file name", "--file");
    room(documents.setC.arrayName, map.arrayName, "array name", "--array");
    documents.map.cSource = std::move(map);
}

std::vector<Sprite> TileSprites(const ScreenTiles& screen, bool sixteen, int bank) {
    std::vector<Sprite> sprites(screen.tiles.size());
    for (size_t t = 0; t < sprites.size(); ++t) {
        Sprite& sprite = sprites[t];
        sprite.SetColourMode(sixteen);
        sprite.SetSize(kSide, kSide);
        if (sixteen) sprite.SetBank(bank);
        sprite.SetName("tile" + std::to_string(t));
        for (int y = 0; y < kSide; ++y) sprite.SetRow(y, screen.tiles[t].data() + y * kSide, kSide);
    }
    return sprites;
}

MapFileContents TextMapOf(const ScreenTiles& screen, int sizeIndex) {
    const MapSize size = MapSizeTable::SizeOf(false, sizeIndex);
    MapFileContents map;
    map.rotateScale = false;
    map.width = size.width;
    map.height = size.height;
    map.sizeIndex = sizeIndex;
    map.entries.resize(static_cast<size_t>(size.width * size.height));
    for (int row = 0; row < screen.rows; ++row)
        for (int column = 0; column < screen.columns; ++column)
            map.entries[static_cast<size_t>(column + row * size.width)] =
                screen.cells[static_cast<size_t>(column + row * screen.columns)];
    map.keyMappings.emplace();
    return map;
}

// The data the map editor's Generate C writes for the map with these tiles.
std::vector<uint16_t> MapCDataOf(const MapFileContents& map, std::span<const Sprite> tiles,
                                 bool sixteen) {
    MapEditBuffer engine;
    engine.ReplaceMap(map.width, map.height, map.entries);
    engine.SetTileCount(static_cast<int>(tiles.size()));
    const MapCLayout layout{false, map.sizeIndex, map.width, map.height, sixteen};
    // The tile count was checked, so every entry fits.
    return MapCValues(engine, layout, tiles).values;
}

// One file of the run, its text made before any file is touched.
struct Output {
    std::string path;
    std::string bytes;
    const char* what;  // for the message of a file that cannot be created
};

std::filesystem::path Identity(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return std::filesystem::path(path).lexically_normal();
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

// Two outputs at one file would leave whichever came last; an output at the
// picture would replace it.
std::optional<Message> SameFileFault(const std::string& input, const std::vector<Output>& outputs) {
    const std::filesystem::path picture = Identity(input);
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::filesystem::path target = Identity(outputs[i].path);
        if (target == picture)
            return ErrorMessage(outputs[i].path +
                                " is the picture itself; it would be overwritten");
        for (size_t j = 0; j < i; ++j) {
            if (Identity(outputs[j].path) == target) {
                return ErrorMessage(outputs[j].path + " and " + outputs[i].path +
                                    " are the same file; give each output a file of its own");
            }
        }
    }
    return std::nullopt;
}

}  // namespace

ScreenDocuments MakeScreenDocuments(const DecodedBitmap& picture, const ExportOptions& options) {
    ScreenDocuments documents;
    const bool sixteen = options.colours ? *options.colours == 16 : picture.PaletteCount() == 16;
    if (!ColourCountFitsMode(picture, sixteen)) {
        documents.failures.push_back(ModeMismatchMessage());
        return documents;
    }
    if (!sixteen && options.intoPalette) {
        documents.failures.push_back(
            ErrorMessage("--into-palette is for 16-colour tiles; the set has 256 colours"));
        return documents;
    }
    if (auto fault = PictureFault(picture, options.mapSizeIndex)) {
        documents.failures.push_back(std::move(*fault));
        return documents;
    }
    const ScreenTiles screen = CutScreenTiles(picture, options.reduce);
    if (auto fault = TileCountFault(screen, options.reduce)) {
        documents.failures.push_back(std::move(*fault));
        return documents;
    }
    ResolveScreenNames(options, documents);
    if (!documents.failures.empty()) return documents;

    const int bank = options.intoPalette.value_or(0);
    documents.set.is16Colour = sixteen ? 1 : 0;
    documents.set.palette = MakeInitialPalette();
    CopyBitmapPalette(picture, sixteen, bank, documents.set.palette);
    CSourceSettings mapC = std::move(documents.map.cSource);
    documents.map = TextMapOf(screen, options.mapSizeIndex);
    documents.map.cSource = std::move(mapC);
    std::vector<Sprite> tiles = TileSprites(screen, sixteen, bank);
    if (options.fileName) documents.mapCData = MapCDataOf(documents.map, tiles, sixteen);
    documents.set.AppendAll(std::move(tiles));
    return documents;
}

int RunScreenExport(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    ScreenDocuments documents;
    {
        // The picture is not needed once it is cut.
        IndexedImage image = ReadIndexedImage(options.input);
        if (!image.bitmap) {
            Report({image.failure}, err);
            return kExportFailed;
        }
        documents = MakeScreenDocuments(*image.bitmap, options);
    }
    if (!documents.failures.empty()) {
        Report(documents.failures, err);
        return kExportFailed;
    }
    const SpriteSet& set = documents.set;
    const MapFileContents& map = documents.map;

    std::vector<Output> outputs;
    outputs.push_back(
        {options.saveSetPath.value_or(""), FormatSpriteSetFile(set, documents.setC), nullptr});
    outputs.push_back({options.saveMapPath, FormatMapFile(map), nullptr});
    if (options.fileName) {
        const CSourceSettings& setC = documents.setC;
        const CSourceSettings& mapC = map.cSource;
        const std::vector<uint16_t>& values = documents.mapCData;
        const MapCLayout layout{false, map.sizeIndex, map.width, map.height, set.is16Colour == 1};
        // At most 1024 tiles and a 64 x 64 map: far below the BIOS's size limit.
        const CompressedData tileData =
            MakeCDataArray(SpriteSetDataValues(SpriteSetCSource(set)), options.data).data;
        const CompressedData mapData = MakeCDataArray(values, options.data).data;
        const bool compressed = options.data.compression != Compression::None;
        outputs.push_back({CHeaderPath(setC), FormatSpriteSetHeader(set, setC, &tileData).text,
                           "Failed to create header file"});
        outputs.push_back({CSourcePath(setC), FormatSpriteSetSource(set, setC, &tileData),
                           "Failed to create source file"});
        outputs.push_back({CHeaderPath(mapC),
                           FormatMapHeader(mapC, layout, values.size(), &mapData),
                           "Failed to create header file"});
        outputs.push_back(
            {CSourcePath(mapC),
             compressed ? FormatCompressedMapSource(mapC, mapData) : FormatMapSource(mapC, values),
             "Failed to create source file"});
        if (options.data.binary) {
            for (const auto& [c, data] : {std::pair{&setC, &tileData}, std::pair{&mapC, &mapData}})
                outputs.push_back({CBinaryPath(*c),
                                   std::string(data->bytes.begin(), data->bytes.end()),
                                   "Failed to create binary file"});
        }
    }
    if (auto fault = SameFileFault(options.input, outputs)) {
        Report({*fault}, err);
        return kExportFailed;
    }

    // Every file is created before any is written, so one that cannot be
    // made stops the run with nothing replaced.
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
        if (options.quiet) continue;
        out << "wrote " << outputs[i].path;
        if (i == 0) out << " (" << set.Count() << " tiles)";
        out << '\n';
    }
    out.flush();
    Report(failures, err);
    return failures.empty() ? kExportSucceeded : kExportFailed;
}

}  // namespace tilvane
