// Tiled's XML maps (.tmx) and tile sets (.tsx) through pugixml.
#include <pugixml.hpp>

#include "formats/tiled/tiled_map_parts.h"

namespace tilvane::tiled {

namespace {

// pugixml's defaults read character references and the five predefined
// entities only: a document type is skipped, never its entities, and
// nothing outside the buffer is ever opened.
constexpr unsigned kParseFlags = pugi::parse_default;

// The presence test is needed because pugixml gives an empty text for a missing attribute, which
// would otherwise go to ParseInteger as if the file had written it.
std::optional<long long> IntAttribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return std::nullopt;
    return ParseInteger(attribute.value());
}

// The document keeps its own copy of the bytes, and every node and text taken from it later points
// into that copy, so it must outlive them. The input is read as UTF-8 whatever encoding its
// declaration names.
std::optional<std::string> Load(pugi::xml_document& document, std::string_view bytes) {
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), kParseFlags, pugi::encoding_utf8);
    if (result) return std::nullopt;
    return "it is not well-formed XML (" + std::string(result.description()) + " at byte " +
           std::to_string(result.offset) + ")";
}

// The value of the named property of an element's <properties>, if any.
std::optional<std::string> Property(const pugi::xml_node& node, const char* name) {
    // Without a <properties> child the node is null and its range of children is empty, so the
    // loop simply does not run. The first property of the name wins.
    for (const pugi::xml_node& p : node.child("properties").children("property"))
        if (std::string_view(p.attribute("name").value()) == name) {
            // A long text is the element's content rather than its value attribute.
            if (p.attribute("value")) return std::string(p.attribute("value").value());
            return std::string(p.child_value());
        }
    return std::nullopt;
}

// What the tile set element itself says; the file names it in faults.
std::optional<std::string> TileSetOf(const pugi::xml_node& node, const std::string& file,
                                     TiledTileSet& t) {
    // A missing name reads as empty. As in the JSON reader, t may be partly filled when a later
    // step finds a fault.
    t.name = node.attribute("name").value();
    t.tileWidth = static_cast<int>(IntAttribute(node, "tilewidth").value_or(0));
    t.tileHeight = static_cast<int>(IntAttribute(node, "tileheight").value_or(0));
    t.margin = static_cast<int>(IntAttribute(node, "margin").value_or(0));
    t.spacing = static_cast<int>(IntAttribute(node, "spacing").value_or(0));
    // When there is no count, t keeps the one it came with. The upper bound of 16777216 is itself
    // allowed and keeps the cast to int exact.
    if (const auto count = IntAttribute(node, "tilecount")) {
        if (*count < 0 || *count > (1 << 24))
            return "the tile set declares a tile count of " + std::to_string(*count);
        t.tileCount = static_cast<int>(*count);
    }
    if (const auto columns = IntAttribute(node, "columns")) {
        if (*columns < 0 || *columns > (1 << 16))
            return "the tile set declares " + std::to_string(*columns) + " columns";
        t.columns = static_cast<int>(*columns);
    }
    const pugi::xml_node image = node.child("image");
    // The image is a child element here, where JSON has it as a member of the set. A set without
    // one, such as a collection of single images, leaves the source, path and transparent colour
    // alone.
    if (image) {
        t.imageSource = image.attribute("source").value();
        // The path is taken beside file: the .tsx for a set of its own, the map for an embedded
        // one.
        if (!t.imageSource.empty()) t.imagePath = PathBeside(file, t.imageSource);
        if (const pugi::xml_attribute trans = image.attribute("trans")) {
            if (auto fault = TransparentOf(trans.value(), t.transparent)) return fault;
        }
    }
    // Comes last, so its result can be returned directly as the outcome of the whole set.
    if (const auto bank = Property(node, "gba_bank")) return BankOf(*bank, t.gbaBank);
    return std::nullopt;
}

// Reads the oldest form of layer data, one <tile> element for each cell in document order. After a
// failure gids may still hold the cells read so far, so failure is what tells the outcome.
TiledGids TileElements(const pugi::xml_node& data, size_t count) {
    TiledGids cells;
    cells.gids.reserve(count);
    for (const pugi::xml_node& tile : data.children("tile")) {
        // Tested before each append, so the list never grows past count: with 4 cells, the fifth
        // element ends the read.
        if (cells.gids.size() == count) {
            cells.failure =
                "the layer data holds more than the layer's " + std::to_string(count) + " cells";
            return cells;
        }
        const auto gid = ParseInteger(tile.attribute("gid").value());
        // A <tile> with no gid attribute is an empty cell and becomes 0 below. One that is present
        // must be a number that fits 32 bits, flip flags included, or the cast would drop bits.
        if (tile.attribute("gid") && (!gid || *gid < 0 || *gid > 0xFFFFFFFFLL)) {
            cells.failure = "the layer data holds a tile whose gid is not a number";
            return cells;
        }
        cells.gids.push_back(static_cast<uint32_t>(gid.value_or(0)));
    }
    // Only too few can be left here, since too many returned from inside the loop.
    if (cells.gids.size() != count) {
        cells.failure = "the layer data holds " + std::to_string(cells.gids.size()) +
                        " tiles for the layer's " + std::to_string(count) + " cells";
    }
    return cells;
}

// A layer without <data> arrives as a null node, so that must be ruled out before anything is read
// from it.
TiledGids DecodeData(const pugi::xml_node& data, size_t count) {
    if (!data) return {{}, "the layer has no data"};
    // A chunked layer keeps its tiles one level down. Without this test TileElements would find
    // none and report a wrong count.
    if (data.child("chunk")) return {{}, "the layer is stored in chunks, as an infinite map's"};
    // Both views point into the document, and an attribute that is missing gives an empty one.
    const std::string_view encoding = data.attribute("encoding").value();
    const std::string_view compressionName = data.attribute("compression").value();
    // In XML no encoding means <tile> elements, unlike in JSON, where it means an array of
    // numbers.
    if (encoding.empty()) {
        if (!compressionName.empty()) return {{}, "the layer data is compressed but not encoded"};
        return TileElements(data, count);
    }
    if (encoding == "csv") {
        if (!compressionName.empty()) return {{}, "the layer data is CSV and compressed"};
        return ParseCsvGids(data.child_value(), count);
    }
    if (encoding != "base64")
        return {{}, "the layer data's encoding \"" + std::string(encoding) + "\" is unknown"};
    const auto compression = TiledCompressionOf(compressionName);
    if (!compression) {
        return {{},
                "the layer data's compression \"" + std::string(compressionName) + "\" is unknown"};
    }
    return DecodeBase64Gids(data.child_value(), *compression, count);
}

// The tile layers in drawing order, group layers opened up to a depth.
std::optional<std::string> FindLayers(const pugi::xml_node& parent, int depth,
                                      std::vector<LayerFound>& layers) {
    // Goes over all children in one pass, since asking for the layers and then the groups would
    // lose the drawing order between them.
    for (const pugi::xml_node& node : parent.children()) {
        const std::string_view kind = node.name();
        if (kind == "layer") {
            // A missing <data> is not reported here: the null node is kept, and DecodeData gives
            // the fault if the layer is decoded.
            const pugi::xml_node data = node.child("data");
            // The node is captured by value, as it is only a small handle and the loop's own
            // variable ends with each step. The document it points into must still be alive when
            // the function is called.
            layers.push_back({node.attribute("name").value(), IntAttribute(node, "width"),
                              IntAttribute(node, "height"),
                              [data](size_t count) { return DecodeData(data, count); }});
        } else if (kind == "group") {
            // A group directly in the map is met at depth 0. One met at the limit is refused even
            // when it is empty.
            if (depth == kMaxTiledGroupDepth)
                return "the map's group layers nest deeper than " +
                       std::to_string(kMaxTiledGroupDepth);
            if (auto fault = FindLayers(node, depth + 1, layers)) return fault;
        }
    }
    return std::nullopt;
}

TiledMapRead Failed(const std::string& file, std::string text) {
    TiledMapRead read;
    read.failure = {file, std::move(text)};
    return read;
}

}  // namespace

// Faults of the parser are returned as they are, without the prefix that ReadTmx puts before its
// own.
std::optional<std::string> ReadTsx(std::string_view bytes, const std::string& file,
                                   TiledTileSet& tileSet) {
    pugi::xml_document document;
    if (auto fault = Load(document, bytes)) return fault;
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "tileset")
        return std::string("it is not a Tiled tile set (its root is not <tileset>)");
    return TileSetOf(root, file, tileSet);
}

// Keeps the same order as ReadTmj, so both formats report the same fault first when a file has
// several: frame, colours, tile sets, layers.
TiledMapRead ReadTmx(std::string_view bytes, const std::string& path, const std::string& layer,
                     const TiledFileSource& files) {
    pugi::xml_document document;
    if (auto fault = Load(document, bytes)) return Failed(path, "it is not a Tiled map: " + *fault);
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "map")
        return Failed(path, "it is not a Tiled map (its root is not <map>)");

    TiledMap map;
    map.file = path;
    MapFrame frame;
    frame.orientation = root.attribute("orientation").value();
    // XML has no booleans, so any number other than 0 marks the map infinite, and a missing
    // attribute counts as 0.
    frame.infinite = IntAttribute(root, "infinite").value_or(0) != 0;
    frame.width = IntAttribute(root, "width");
    frame.height = IntAttribute(root, "height");
    frame.tileWidth = IntAttribute(root, "tilewidth");
    frame.tileHeight = IntAttribute(root, "tileheight");
    if (auto fault = CheckFrame(frame, map)) return Failed(path, *fault);
    if (const auto colours = Property(root, "gba_colours")) {
        if (auto fault = ColoursOf(*colours, map.gbaColours)) return Failed(path, *fault);
    }

    // Sets are added in document order. The callback reads one described in the map itself, and it
    // borrows node and path for this call only.
    for (const pugi::xml_node& node : root.children("tileset")) {
        const auto fault = AddTileSet(map.tileSets, IntAttribute(node, "firstgid"),
                                      node.attribute("source").value(), path, files,
                                      [&](TiledTileSet& t) { return TileSetOf(node, path, t); });
        // The fault brings its own file, so a broken external set is not blamed on the map.
        if (fault) return Failed(fault->file, fault->text);
    }
    if (auto fault = CheckTileSets(map.tileSets))
        return Failed(fault->file.empty() ? path : fault->file, fault->text);

    // The entries hold handles into document, so they are gathered and used up within this
    // function.
    std::vector<LayerFound> layers;
    if (auto fault = FindLayers(root, 0, layers)) return Failed(path, *fault);
    if (auto fault = TakeLayer(layers, layer, map)) return Failed(path, *fault);
    TiledMapRead read;
    read.map = std::move(map);
    return read;
}

}  // namespace tilvane::tiled
