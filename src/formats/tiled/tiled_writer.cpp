/*
 * Turns a GBA map and its tiles into what Tiled opens: the map as XML or JSON text, and the tile
 * set image as an indexed PNG built in memory. Both text writers take cell values from GidOf and
 * image sizes from SheetRows, so they describe the same cells and the same sheet.
 * FormatTileSheetPng lays the tiles out in the order those gids count them, so it has to be given
 * the same SpriteSet as the map. map.set must point to a set, and entries must hold width x height
 * cells.
 */
#include "formats/tiled/tiled_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/colour.h"

namespace tilvane {

namespace {

constexpr int kSide = 8;

// Gid 0 means an empty cell in Tiled, hence the shift by one. The top two bits carry the flips:
// tile 5 flipped horizontally is 6 | 0x80000000, written as 2147483654.
uint32_t GidOf(const MapEntry& entry) {
    uint32_t gid = static_cast<uint32_t>(entry.tile) + 1;
    if (entry.hFlip != 0) gid |= 0x80000000u;
    if (entry.vFlip != 0) gid |= 0x40000000u;
    return gid;
}

// Rounds up so that a part-filled last row counts: 17 tiles give (17 + 15) / 16 = 2 rows, and no
// tiles give 0.
int SheetRows(const SpriteSet& set) {
    return (set.Count() + kTiledSheetColumns - 1) / kTiledSheetColumns;
}

// Goes over the input once, so the '&' of an added entity is not escaped again. Bytes outside
// ASCII pass through unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + Escaped(value) + "\"";
}

std::string Attribute(const char* name, int value) {
    return Attribute(name, std::to_string(value));
}

int Colours(const SpriteSet& set) {
    return set.is16Colour != 0 ? 16 : 256;
}

void AppendPng(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Without a flush function libpng uses its own, which takes the io pointer for a FILE; here that
// pointer is a string.
void FlushNothing(png_structp) {}

// libpng reports failures by longjmp to the setjmp of this frame, which holds
// nothing that needs destroying.
bool WritePng(png_structp png, png_infop info, std::string* out,
              const std::vector<png_color>& palette, std::vector<png_bytep>& rows, int width,
              int height) {
    // Returns a second time, with a nonzero value, after a libpng failure, so it must come before
    // the calls below that may jump to it. out may then hold part of a PNG, which the caller
    // discards.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendPng, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    return true;
}

}  // namespace

std::string FormatTmx(const TiledMapOut& map) {
    const SpriteSet& set = *map.set;
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text +=
        "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\"";
    text += Attribute("width", map.width) + Attribute("height", map.height);
    text +=
        " tilewidth=\"8\" tileheight=\"8\" infinite=\"0\" nextlayerid=\"2\" "
        "nextobjectid=\"1\">\n";
    text += " <properties>\n  <property name=\"gba_colours\" type=\"int\"" +
            Attribute("value", Colours(set)) + "/>\n </properties>\n";
    text += " <tileset firstgid=\"1\"" + Attribute("name", map.tileSetName) +
            " tilewidth=\"8\" tileheight=\"8\"" + Attribute("tilecount", set.Count()) +
            Attribute("columns", kTiledSheetColumns) + ">\n";
    text += "  <image" + Attribute("source", map.imageSource) +
            Attribute("width", kTiledSheetColumns * kSide) +
            Attribute("height", SheetRows(set) * kSide) + "/>\n";
    text += " </tileset>\n";
    text += " <layer id=\"1\" name=\"map\"" + Attribute("width", map.width) +
            Attribute("height", map.height) + ">\n";
    text += "  <data encoding=\"csv\">\n";
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            text += std::to_string(GidOf(map.entries[static_cast<size_t>(x + y * map.width)]));
            // A comma follows each cell but the last of the map, even at the end of a row: a 2 x 2
            // map gives "1,2," and then "3,4".
            if (x + 1 < map.width || y + 1 < map.height) text += ',';
        }
        text += '\n';
    }
    text += "</data>\n </layer>\n</map>\n";
    return text;
}

std::string FormatTmj(const TiledMapOut& map) {
    const SpriteSet& set = *map.set;
    using Json = nlohmann::ordered_json;
    // The cells go on one line, as Tiled writes them, in place of this mark.
    constexpr std::string_view kCells = "\"@cells@\"";
    // data is a string for now. The quotes are part of kCells, so the later replacement swaps the
    // whole string for an array.
    Json layer = {{"data", "@cells@"},
                  {"height", map.height},
                  {"id", 1},
                  {"name", "map"},
                  {"opacity", 1},
                  {"type", "tilelayer"},
                  {"visible", true},
                  {"width", map.width},
                  {"x", 0},
                  {"y", 0}};
    Json tileSet = {{"columns", kTiledSheetColumns},
                    {"firstgid", 1},
                    {"image", map.imageSource},
                    {"imageheight", SheetRows(set) * kSide},
                    {"imagewidth", kTiledSheetColumns * kSide},
                    {"margin", 0},
                    {"name", map.tileSetName},
                    {"spacing", 0},
                    {"tilecount", set.Count()},
                    {"tileheight", kSide},
                    {"tilewidth", kSide}};
    // layers has to stay ahead of tilesets, whose image path and name are the caller's text and
    // could equal the mark. ordered_json writes the keys in the order given here.
    Json json = {
        {"compressionlevel", -1},
        {"height", map.height},
        {"infinite", false},
        {"layers", Json::array({std::move(layer)})},
        {"nextlayerid", 2},
        {"nextobjectid", 1},
        {"orientation", "orthogonal"},
        {"properties",
         Json::array({{{"name", "gba_colours"}, {"type", "int"}, {"value", Colours(set)}}})},
        {"renderorder", "right-down"},
        {"tiledversion", "1.8.2"},
        {"tileheight", kSide},
        {"tilesets", Json::array({std::move(tileSet)})},
        {"tilewidth", kSide},
        {"type", "map"},
        {"version", "1.8"},
        {"width", map.width}};
    // Replacement of invalid UTF-8 keeps a name of any bytes writable.
    std::string text = json.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string cells = "[";
    for (size_t i = 0; i < map.entries.size(); ++i) {
        if (i > 0) cells += ", ";
        cells += std::to_string(GidOf(map.entries[i]));
    }
    cells += "]";
    // The first mark is the layer data's: nothing named by the user comes before it.
    text.replace(text.find(kCells), kCells.size(), cells);
    return text;
}

std::string FormatTileSheetPng(const SpriteSet& set) {
    const int width = kTiledSheetColumns * kSide;
    // PNG allows no height of 0, so an empty set gives one blank row of tiles. Places after the
    // last tile keep colour index 0.
    const int height = std::max(1, SheetRows(set)) * kSide;
    std::vector<png_byte> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int t = 0; t < set.Count(); ++t) {
        const Sprite& tile = set.At(t);
        // Tile 18 is in column 2 of row 1, so its corner is at x 16, y 8.
        const int left = t % kTiledSheetColumns * kSide;
        const int top = t / kTiledSheetColumns * kSide;
        // Colour 5 of a tile in bank 3 becomes index 53. With 256 colours a pixel is already a
        // full index, so the bank counts as 0.
        const int bank = set.is16Colour != 0 ? tile.GetBank() : 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                pixels[static_cast<size_t>(left + x + (top + y) * width)] =
                    static_cast<png_byte>((tile.GetPixel(x, y) + bank * kBankSize) & 0xFF);
    }
    std::vector<png_color> palette(kPaletteSize);
    for (int i = 0; i < kPaletteSize; ++i) {
        const ScreenColour c = ToScreenColour(set.palette[static_cast<size_t>(i)]);
        palette[static_cast<size_t>(i)] = {c.red, c.green, c.blue};
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = &pixels[static_cast<size_t>(y * width)];

    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return {};
    png_infop info = png_create_info_struct(png);
    // pixels, palette and rows live in this frame, not in WritePng, so a jump inside it skips no
    // destructor. Destroying accepts a null info, so one call serves success and failure alike.
    const bool written = info != nullptr && WritePng(png, info, &out, palette, rows, width, height);
    png_destroy_write_struct(&png, &info);
    return written ? out : std::string();
}

}  // namespace tilvane
