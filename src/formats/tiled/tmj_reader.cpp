// Tiled's JSON maps (.tmj, .json) and tile sets (.tsj) through nlohmann-json.
#include <nlohmann/json.hpp>

#include "formats/tiled/tiled_map_parts.h"

namespace tilvane::tiled {

namespace {

using Json = nlohmann::json;

// Returns the fault as a phrase that the callers put after their own prefix. An empty result means
// json holds an object: a bare array or number at the root is valid JSON and is still turned away
// here.
std::optional<std::string> Load(Json& json, std::string_view bytes) {
    // Without exceptions: a text that is not JSON gives a discarded value.
    json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded()) return std::string("it is not well-formed JSON");
    if (!json.is_object()) return std::string("it is not a JSON object");
    return std::nullopt;
}

// Only a missing key gives null. A key whose value is JSON null is found and gives a pointer to
// that value. The pointer leads into object, so it lasts no longer than the parsed document.
const Json* Field(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// Keeps three cases apart for the callers: no value for a missing key, the number held within 2^40
// either way, and -1 for a value of the wrong kind, which then fails the same range check as a
// real negative.
std::optional<long long> IntField(const Json& object, const char* name) {
    const Json* field = Field(object, name);
    if (field == nullptr) return std::nullopt;
    // Unsigned numbers are taken first because is_number_integer is true for them too, and one
    // above the signed range would turn negative when read as int64_t. A tilecount of 2^63 comes
    // out as 1099511627776, still over the limit in TileSetOf.
    if (field->is_number_unsigned()) {
        const auto value = field->get<uint64_t>();
        return value > (1ULL << 40) ? std::optional<long long>(1LL << 40)
                                    : static_cast<long long>(value);
    }
    if (field->is_number_integer()) {
        const auto value = field->get<int64_t>();
        return value < -(1LL << 40) ? -(1LL << 40) : value;
    }
    // A number with a fraction or a text is no count; -1 is never a valid one.
    return -1;
}

// A missing key and a value that is not a text both give an empty string. Where the difference
// matters, as for transparentcolor or a map's type, the caller asks Field first.
std::string TextField(const Json& object, const char* name) {
    const Json* field = Field(object, name);
    return field != nullptr && field->is_string() ? field->get<std::string>() : std::string();
}

// A property's value as text: Tiled writes ints as numbers, but a string or
// a number with a fraction of the right value is taken at its word.
std::optional<std::string> Property(const Json& object, const char* name) {
    // Properties are an array of objects with a name and a value. Any other shape counts as having
    // no properties, not as a fault.
    const Json* properties = Field(object, "properties");
    if (properties == nullptr || !properties->is_array()) return std::nullopt;
    for (const Json& p : *properties) {
        // The first property of the name wins, and later duplicates are never looked at.
        if (!p.is_object() || TextField(p, "name") != name) continue;
        const Json* value = Field(p, "value");
        // A property without a value is still present: it gives an empty text, so the caller's
        // parser judges it instead of taking the property for absent.
        if (value == nullptr) return std::string();
        if (value->is_string()) return value->get<std::string>();
        if (value->is_number_integer()) return std::to_string(value->get<long long>());
        // Other values go on as their JSON text, 3.0 as "3.0" and true as "true", and the
        // property's own parser decides.
        return value->dump();
    }
    return std::nullopt;
}

// Serves both a .tsj file and a set embedded in a map. The file argument is the one that holds the
// set, since the image path is resolved beside it. After a fault t may be partly filled.
std::optional<std::string> TileSetOf(const Json& object, const std::string& file, TiledTileSet& t) {
    t.name = TextField(object, "name");
    t.tileWidth = static_cast<int>(IntField(object, "tilewidth").value_or(0));
    t.tileHeight = static_cast<int>(IntField(object, "tileheight").value_or(0));
    t.margin = static_cast<int>(IntField(object, "margin").value_or(0));
    t.spacing = static_cast<int>(IntField(object, "spacing").value_or(0));
    // An absent count leaves t as it was. The bounds make the cast to int exact: 16777216 passes,
    // 16777217 is refused, and so is the -1 that IntField gives for a text.
    if (const auto count = IntField(object, "tilecount")) {
        if (*count < 0 || *count > (1 << 24))
            return "the tile set declares a tile count of " + std::to_string(*count);
        t.tileCount = static_cast<int>(*count);
    }
    if (const auto columns = IntField(object, "columns")) {
        if (*columns < 0 || *columns > (1 << 16))
            return "the tile set declares " + std::to_string(*columns) + " columns";
        t.columns = static_cast<int>(*columns);
    }
    t.imageSource = TextField(object, "image");
    if (!t.imageSource.empty()) t.imagePath = PathBeside(file, t.imageSource);
    // Looked up with Field so that a number here is a fault and does not pass for an absent key.
    // The string test must come before get_ref, which throws on any other type.
    if (const Json* key = Field(object, "transparentcolor")) {
        if (!key->is_string()) return std::string("the tile set's transparentcolor is not a text");
        if (auto fault = TransparentOf(key->get_ref<const std::string&>(), t.transparent))
            return fault;
    }
    if (const auto bank = Property(object, "gba_bank")) return BankOf(*bank, t.gbaBank);
    return std::nullopt;
}

// Runs when the function stored in a LayerFound is called, not while the layers are gathered, so a
// layer with bad data is no fault until then.
TiledGids DecodeData(const Json& layer, size_t count) {
    // Tested before data, because a chunked layer has no data member and would otherwise be
    // reported as empty.
    if (Field(layer, "chunks") != nullptr)
        return {{}, "the layer is stored in chunks, as an infinite map's"};
    const Json* data = Field(layer, "data");
    if (data == nullptr) return {{}, "the layer has no data"};
    const std::string encoding = TextField(layer, "encoding");
    const std::string compressionName = TextField(layer, "compression");
    // In JSON the plain form is an array of numbers, whether the encoding is left out or named
    // csv.
    if (encoding.empty() || encoding == "csv") {
        if (!compressionName.empty()) return {{}, "the layer data is an array and compressed"};
        if (!data->is_array()) return {{}, "the layer data is not an array of gids"};
        // Compared before the loop, so that a successful result has exactly one gid for each cell.
        if (data->size() != count) {
            return {{},
                    "the layer data holds " + std::to_string(data->size()) +
                        " gids for the layer's " + std::to_string(count) + " cells"};
        }
        TiledGids cells;
        cells.gids.reserve(count);
        for (const Json& gid : *data) {
            // The whole 32-bit range is let through because Tiled keeps flip flags in the top
            // bits: 2147483649 is tile 1 mirrored. Negative numbers, fractions and texts are not
            // unsigned and fail here.
            if (!gid.is_number_unsigned() || gid.get<uint64_t>() > 0xFFFFFFFFULL)
                return {{}, "the layer data holds a gid that is not a number from 0 to 4294967295"};
            cells.gids.push_back(static_cast<uint32_t>(gid.get<uint64_t>()));
        }
        return cells;
    }
    if (encoding != "base64")
        return {{}, "the layer data's encoding \"" + encoding + "\" is unknown"};
    if (!data->is_string()) return {{}, "the base64 layer data is not a text"};
    const auto compression = TiledCompressionOf(compressionName);
    if (!compression)
        return {{}, "the layer data's compression \"" + compressionName + "\" is unknown"};
    return DecodeBase64Gids(data->get_ref<const std::string&>(), *compression, count);
}

// Walks depth first and appends in file order, so the layers of a group stand where the group
// stood. The map itself is depth 0.
std::optional<std::string> FindLayers(const Json& parent, int depth,
                                      std::vector<LayerFound>& layers) {
    const Json* list = Field(parent, "layers");
    if (list == nullptr) return std::nullopt;
    if (!list->is_array()) return std::string("the map's layers are not an array");
    for (const Json& layer : *list) {
        if (!layer.is_object()) return std::string("a layer of the map is not an object");
        const std::string kind = TextField(layer, "type");
        if (kind == "tilelayer") {
            // The function refers to the layer inside the parsed document, so it may be called
            // only while that document is alive and unchanged. Layers of other types are passed
            // over.
            layers.push_back({TextField(layer, "name"), IntField(layer, "width"),
                              IntField(layer, "height"),
                              [&layer](size_t count) { return DecodeData(layer, count); }});
        } else if (kind == "group") {
            // Checked before going down, which bounds the recursion however deep the file nests
            // its groups.
            if (depth == kMaxTiledGroupDepth)
                return "the map's group layers nest deeper than " +
                       std::to_string(kMaxTiledGroupDepth);
            if (auto fault = FindLayers(layer, depth + 1, layers)) return fault;
        }
    }
    return std::nullopt;
}

// The file is passed in because the one at fault may be a tile set's and not the map's.
TiledMapRead Failed(const std::string& file, std::string text) {
    TiledMapRead read;
    read.failure = {file, std::move(text)};
    return read;
}

}  // namespace

std::optional<std::string> ReadTsj(std::string_view bytes, const std::string& file,
                                   TiledTileSet& tileSet) {
    Json json;
    if (auto fault = Load(json, bytes)) return "it is not a Tiled tile set: " + *fault;
    return TileSetOf(json, file, tileSet);
}

// Works through the frame, the colours, the tile sets and then the layers, and stops at the first
// fault. The map is moved into the result only at the end, so a failed read never hands out a
// half-filled one.
TiledMapRead ReadTmj(std::string_view bytes, const std::string& path, const std::string& layer,
                     const TiledFileSource& files) {
    Json json;
    if (auto fault = Load(json, bytes)) return Failed(path, "it is not a Tiled map: " + *fault);
    // A map with no type is accepted. A type that is not a text reads as empty and is refused.
    if (Field(json, "type") != nullptr && TextField(json, "type") != "map")
        return Failed(path, "it is not a Tiled map (its type is not \"map\")");

    TiledMap map;
    map.file = path;
    MapFrame frame;
    frame.orientation = TextField(json, "orientation");
    const Json* infinite = Field(json, "infinite");
    // Only a JSON true marks the map infinite; a missing value or one of another kind leaves it
    // finite.
    frame.infinite = infinite != nullptr && infinite->is_boolean() && infinite->get<bool>();
    frame.width = IntField(json, "width");
    frame.height = IntField(json, "height");
    frame.tileWidth = IntField(json, "tilewidth");
    frame.tileHeight = IntField(json, "tileheight");
    if (auto fault = CheckFrame(frame, map)) return Failed(path, *fault);
    if (const auto colours = Property(json, "gba_colours")) {
        if (auto fault = ColoursOf(*colours, map.gbaColours)) return Failed(path, *fault);
    }

    if (const Json* tileSets = Field(json, "tilesets")) {
        if (!tileSets->is_array()) return Failed(path, "the map's tile sets are not an array");
        for (const Json& node : *tileSets) {
            if (!node.is_object()) return Failed(path, "a tile set of the map is not an object");
            // The callback reads the set from the node itself, with the map's path as the base for
            // its image. It borrows node and path, so it is good only during this call.
            const auto fault =
                AddTileSet(map.tileSets, IntField(node, "firstgid"), TextField(node, "source"),
                           path, files, [&](TiledTileSet& t) { return TileSetOf(node, path, t); });
            if (fault) return Failed(fault->file, fault->text);
        }
    }
    // A fault that names no file is put down to the map.
    if (auto fault = CheckTileSets(map.tileSets))
        return Failed(fault->file.empty() ? path : fault->file, fault->text);

    // These entries point into json, which is declared earlier in this function and so outlives
    // them.
    std::vector<LayerFound> layers;
    if (auto fault = FindLayers(json, 0, layers)) return Failed(path, *fault);
    if (auto fault = TakeLayer(layers, layer, map)) return Failed(path, *fault);
    TiledMapRead read;
    read.map = std::move(map);
    return read;
}

}  // namespace tilvane::tiled
