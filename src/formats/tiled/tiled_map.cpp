/*
 * Tells XML from JSON by the first character of a Tiled map or tile set file, passes it to the
 * matching reader, and supplies checks and steps for such readers to share. A check returns
 * nothing when all is well and otherwise the fault to show; what it reads goes into an argument.
 * CheckFrame has to run before TakeLayer, since it fills the map's width and height, from which
 * TakeLayer works out how many cells to decode. Tile set files named by a map are fetched through
 * the caller's TiledFileSource, so they need not come from the disk.
 */
#include "formats/tiled/tiled_map.h"

#include <filesystem>

#include "formats/read_whole_file.h"
#include "formats/tiled/tiled_map_parts.h"

namespace tilvane {

namespace tiled {

namespace {

constexpr int kTileSide = 8;

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string LayerNames(const std::vector<LayerFound>& layers) {
    std::string names;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (i > 0) names += ", ";
        names += Quoted(layers[i].name);
    }
    return names;
}

std::string Cells(long long width, long long height) {
    return std::to_string(width) + " x " + std::to_string(height) + " tiles";
}

}  // namespace

// White space ahead of the first tag or brace does not matter. An empty or all-blank text gives 0,
// which matches neither '<' nor '{', so the callers refuse it as neither XML nor JSON.
char FirstCharacter(std::string_view bytes) {
    // A UTF-8 byte order mark comes before either kind.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    for (const char c : bytes)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c;
    return 0;
}

std::optional<long long> ParseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Twelve digits at most keep value below 10^12, far inside a long long, so the loop needs no
    // overflow check. A lone sign has left text empty by now and is refused; a second sign fails
    // in the loop as a non-digit. "-07" gives -7.
    if (text.empty() || text.size() > 12) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Missing fields are faults too: an absent tile size compares unequal to 8, and an absent width or
// height counts as 0. map is written only after the last check, so a fault leaves it as it was.
std::optional<std::string> CheckFrame(const MapFrame& frame, TiledMap& map) {
    if (frame.orientation != "orthogonal") {
        return "the map is " +
               (frame.orientation.empty() ? "of no orientation" : frame.orientation) +
               "; only orthogonal maps are GBA maps";
    }
    if (frame.infinite) {
        return "the map is infinite (its layers are chunks); save it as a finite map (Map "
               "Properties, Infinite off) for a GBA map";
    }
    if (frame.tileWidth != kTileSide || frame.tileHeight != kTileSide) {
        return "the map's tiles are " + std::to_string(frame.tileWidth.value_or(0)) + " x " +
               std::to_string(frame.tileHeight.value_or(0)) + " pixels; GBA tiles are 8 x 8";
    }
    const long long width = frame.width.value_or(0);
    const long long height = frame.height.value_or(0);
    if (width < 1 || height < 1) return "the map has no width or height";
    if (width > kMaxTiledSide || height > kMaxTiledSide) {
        return "the map is " + Cells(width, height) + "; the largest GBA map is " +
               Cells(kMaxTiledSide, kMaxTiledSide);
    }
    // Both are 1 to 128 here, so the narrowing is exact and width x height is at most 16384.
    map.width = static_cast<int>(width);
    map.height = static_cast<int>(height);
    return std::nullopt;
}

std::optional<TiledFault> CheckTileSets(const std::vector<TiledTileSet>& tileSets) {
    if (tileSets.size() > kMaxTiledTileSets) {
        return TiledFault{"", "the map has " + std::to_string(tileSets.size()) +
                                  " tile sets; at most " + std::to_string(kMaxTiledTileSets) +
                                  " are read"};
    }
    // Starting from 0 refuses a firstgid of 0 as well. The order must be strict: 1, 257, 257 fails
    // at the third, since two sets would start at the same gid.
    uint32_t last = 0;
    for (const TiledTileSet& t : tileSets) {
        if (t.firstGid <= last) {
            return TiledFault{t.file, "the tile set " + Quoted(t.name) + " has firstgid " +
                                          std::to_string(t.firstGid) +
                                          ", not above the tile set before it"};
        }
        last = t.firstGid;
    }
    return std::nullopt;
}

std::optional<std::string> TakeLayer(const std::vector<LayerFound>& layers,
                                     const std::string& wanted, TiledMap& map) {
    const LayerFound* chosen = nullptr;
    if (wanted.empty()) {
        if (layers.empty()) return std::string("the map has no tile layer");
        if (layers.size() > 1) {
            return "the map has " + std::to_string(layers.size()) + " tile layers (" +
                   LayerNames(layers) + "); name the one to take with --layer";
        }
        chosen = &layers.front();
    } else {
        // The search goes on after a match, so two layers of the wanted name are refused instead
        // of the first one winning.
        for (const LayerFound& layer : layers) {
            if (layer.name != wanted) continue;
            if (chosen != nullptr)
                return "the map has more than one tile layer named " + Quoted(wanted);
            chosen = &layer;
        }
        if (chosen == nullptr) {
            return "the map has no tile layer named " + Quoted(wanted) +
                   (layers.empty() ? std::string(" (it has none)")
                                   : " (it has " + LayerNames(layers) + ")");
        }
    }
    // A layer that states no size takes the map's and so passes the check below.
    const long long width = chosen->width.value_or(map.width);
    const long long height = chosen->height.value_or(map.height);
    if (width != map.width || height != map.height) {
        return "the layer " + Quoted(chosen->name) + " is " + Cells(width, height) + ", the map " +
               Cells(map.width, map.height);
    }
    const size_t count = static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
    // Only the chosen layer is decoded, and only once its size agrees with the map's; a 30 x 20
    // map asks for 600 cells. When decoding fails, map keeps its old layer name and gids.
    TiledGids cells = chosen->decode(count);
    if (cells.failure) return "layer " + Quoted(chosen->name) + ": " + *cells.failure;
    map.layerName = chosen->name;
    map.gids = std::move(cells.gids);
    return std::nullopt;
}

std::optional<std::string> BankOf(std::string_view value, std::optional<int>& bank) {
    const auto number = ParseInteger(value);
    if (!number || *number < 0 || *number > 15)
        return "the property gba_bank is \"" + std::string(value) + "\", not a bank from 0 to 15";
    bank = static_cast<int>(*number);
    return std::nullopt;
}

std::optional<std::string> TransparentOf(std::string_view value, std::optional<uint32_t>& colour) {
    std::string_view digits = value;
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    uint32_t rgb = 0;
    // Any length but six ends the loop at once. Each digit shifts the value up four bits, so
    // "#1aFF00" runs 0x1, 0x1a, 0x1af and on to 0x1aff00; a character that leaves d at -1 stops
    // it.
    bool hex = digits.size() == 6;
    for (const char c : digits) {
        if (!hex) break;
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        hex = d >= 0;
        if (hex) rgb = rgb << 4 | static_cast<uint32_t>(d);
    }
    if (!hex) {
        // A hostile file's text is quoted only so far.
        const std::string shown(value.substr(0, 20));
        return "the tile set's transparent colour is \"" + shown +
               (value.size() > 20 ? "..." : "") +
               "\", not a colour of six hex digits such as ff00ff";
    }
    colour = rgb;
    return std::nullopt;
}

std::optional<std::string> ColoursOf(std::string_view value, std::optional<int>& colours) {
    const auto number = ParseInteger(value);
    // An empty optional is unequal to both numbers, so text that is not an integer is refused here
    // too, and the dereference below has a value.
    if (number != 16 && number != 256)
        return "the property gba_colours is \"" + std::string(value) + "\", not 16 or 256";
    colours = static_cast<int>(*number);
    return std::nullopt;
}

std::optional<TiledFault> ReadTileSetFile(std::string_view bytes, const std::string& file,
                                          TiledTileSet& tileSet) {
    tileSet.file = file;
    const char first = FirstCharacter(bytes);
    std::optional<std::string> fault;
    if (first == '<') {
        fault = ReadTsx(bytes, file, tileSet);
    } else if (first == '{') {
        fault = ReadTsj(bytes, file, tileSet);
    } else {
        fault = "it is not a Tiled tile set (neither XML nor JSON)";
    }
    if (fault) return TiledFault{file, *fault};
    return std::nullopt;
}

std::optional<TiledFault> AddTileSet(
    std::vector<TiledTileSet>& tileSets, std::optional<long long> firstGid,
    const std::string& source, const std::string& path, const TiledFileSource& files,
    const std::function<std::optional<std::string>(TiledTileSet&)>& inside) {
    if (tileSets.size() == kMaxTiledTileSets) {
        return TiledFault{
            path, "the map has more than " + std::to_string(kMaxTiledTileSets) + " tile sets"};
    }
    // t refers into the vector, so inside and files must not add to tileSets during this call:
    // growth could move the entries. The entry stays in the list when a later step fails.
    TiledTileSet& t = tileSets.emplace_back();
    // The upper bound is the largest value below the four flag bits of a cell, the lowest of which
    // is 0x10000000, so a first gid cannot overlap them.
    if (!firstGid || *firstGid < 1 || *firstGid > 0x0FFFFFFF)
        return TiledFault{path, "a tile set has no firstgid from 1 to 268435455"};
    t.firstGid = static_cast<uint32_t>(*firstGid);
    if (source.empty()) {
        t.file = path;
        if (auto fault = inside(t)) return TiledFault{path, *fault};
        return std::nullopt;
    }
    const std::string file = PathBeside(path, source);
    const TiledFileBytes read = files(file);
    if (!read.bytes) return TiledFault{file, read.failure};
    return ReadTileSetFile(*read.bytes, file, t);
}

}  // namespace tiled

TiledMapRead ReadTiledMap(std::string_view bytes, const std::string& path, const std::string& layer,
                          const TiledFileSource& files) {
    const char first = tiled::FirstCharacter(bytes);
    if (first == '<') return tiled::ReadTmx(bytes, path, layer, files);
    if (first == '{') return tiled::ReadTmj(bytes, path, layer, files);
    TiledMapRead read;
    read.failure = {path, "it is not a Tiled map (neither XML nor JSON)"};
    return read;
}

TiledFileBytes ReadTiledFileFromDisk(const std::string& path) {
    FileBytes file = ReadWholeFile(path, kMaxTiledFileBytes);
    TiledFileBytes result;
    switch (file.status) {
        case FileReadStatus::Read:
            result.bytes = std::move(file.bytes);
            break;
        case FileReadStatus::CannotOpen:
            result.failure = "Failed to open file";
            break;
        case FileReadStatus::TooLarge:
            result.failure = "the file is larger than the " +
                             std::to_string(kMaxTiledFileBytes >> 20) +
                             " MB that Tiled files are read up to";
            break;
    }
    return result;
}

// The result depends on the directory of file, not on the working directory: maps/a.tmx with
// ../b.tsx gives maps/../b.tsx, the dots kept as written. A file without a directory has an empty
// parent, and the name then stands alone.
std::string PathBeside(const std::string& file, const std::string& name) {
    const std::filesystem::path named(name);
    if (named.is_absolute()) return name;
    return (std::filesystem::path(file).parent_path() / named).string();
}

}  // namespace tilvane
