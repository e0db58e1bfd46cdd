// Tiled maps as files: every encoding Tiled writes gives the same cells, and
// damaged or hostile maps are refused with a message before anything large
// is made.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/tiled/tiled_map.h"
#include "formats/tiled/tiled_test_support.h"

namespace tilvane {
namespace {

using testing::CsvLayer;
using testing::kTiledFixtures;
using testing::kTiles8;
using testing::MemoryTiledFiles;
using testing::ReadTiledFixture;
using testing::Tmx;

// Runs whole maps through ReadTiledMap and checks either the map it gives or the text and file of
// its failure. Maps come from fixture files or from text built here, and the reader is handed a
// source for the other files a map names: the disk, or a MemoryTiledFiles that holds texts by path
// and notes what was asked for. Refusals are kept as a table of inputs with their exact messages.
// The transparent colour tests write one tile set in four places and expect the same outcome from
// each.
constexpr uint32_t H = kTiledFlipH;
constexpr uint32_t V = kTiledFlipV;
// The layer of every encoding fixture (make_tiled_fixtures.py).
const std::vector<uint32_t> kFixtureGids = {1, 2 | H, 3 | V, 4 | H | V, 0,     1 | kTiledRotateHex,
                                            2, 3 | H, 4,     3,         2 | V, 1};

// One expected map serves for the whole list, so neither the encoding, nor XML against JSON, nor a
// tile set kept in its own file may show in the result. A new fixture has to hold this same 4 x 3
// map to join the list.
TEST(TiledMapReader, EveryEncodingAndTileSetPlaceGivesTheSameLayer) {
    for (const char* name :
         {"layer_csv.tmx",         "layer_xml.tmx",         "layer_base64.tmx",
          "layer_zlib.tmx",        "layer_gzip.tmx",        "layer_zstd.tmx",
          "layer_csv.tmj",         "layer_base64.tmj",      "layer_zlib.tmj",
          "layer_gzip.tmj",        "layer_zstd.tmj",        "external_tsx.tmx",
          "external_tsj.tmx",      "external_tsx.tmj",      "external_tsj.tmj",
          "tiled_export_csv.tmj",  "tiled_export_zlib.tmx", "tiled_export_gzip.tmx",
          "tiled_export_zstd.tmx", "tiled_export_zstd.tmj"}) {
        SCOPED_TRACE(name);
        const TiledMapRead read = ReadTiledFixture(name);
        ASSERT_TRUE(read.map) << read.failure.file << ": " << read.failure.text;
        const TiledMap& map = *read.map;
        EXPECT_EQ(map.width, 4);
        EXPECT_EQ(map.height, 3);
        EXPECT_EQ(map.layerName, "ground");
        // The flip and rotation bits must still be in the gids: the reader hands them on and does
        // not strip them.
        EXPECT_EQ(map.gids, kFixtureGids);
        // A map without the gba_colours property reports nothing, not a default such as 16.
        EXPECT_EQ(map.gbaColours, std::nullopt);
        ASSERT_EQ(map.tileSets.size(), 1u);
        const TiledTileSet& t = map.tileSets.front();
        EXPECT_EQ(t.firstGid, 1u);
        EXPECT_EQ(t.name, "tiles");
        EXPECT_EQ(t.tileWidth, 8);
        EXPECT_EQ(t.tileHeight, 8);
        EXPECT_EQ(t.tileCount, 4);
        EXPECT_EQ(t.columns, 2);
        EXPECT_EQ(t.imageSource, "tiles8.png");
        // imageSource keeps the text as the map or tile set wrote it, while imagePath has the
        // folder of the naming file put in front.
        EXPECT_EQ(t.imagePath, kTiledFixtures + "tiles8.png");
        // In an external fixture's name the tile set's kind follows the nine characters of
        // "external_": "external_tsj.tmx" gives "tsj", so its tile set is in tiles.tsj although
        // the map is XML. In the other fixtures the tile set is inside the map, and its file is
        // then the map itself.
        const bool external = std::string(name).starts_with("external");
        EXPECT_EQ(t.file,
                  kTiledFixtures + (external ? std::string(name).substr(9, 3) == "tsx" ? "tiles.tsx"
                                                                                       : "tiles.tsj"
                                             : name));
    }
}

// Paths of tile sets and images are beside the file that names them; an
// absolute one stands as written.
TEST(TiledMapReader, TileSetAndImagePathsAreBesideTheirFile) {
    MemoryTiledFiles files;
    // The key has to be the path the reader will ask for, which is the map's folder /maps/
    // followed by the source sets/grass.tsx.
    files.files["/maps/sets/grass.tsx"] =
        "<tileset name=\"grass\" tilewidth=\"8\" tileheight=\"8\"><image "
        "source=\"../img/grass.png\"/></tileset>";
    files.files["/abs/stone.tsj"] =
        "{\"name\":\"stone\",\"tilewidth\":8,\"tileheight\":8,\"image\":\"/pics/stone.bmp\"}";
    const std::string text =
        Tmx(" <tileset firstgid=\"1\" source=\"sets/grass.tsx\"/>\n"
            " <tileset firstgid=\"9\" source=\"/abs/stone.tsj\"/>\n" +
            CsvLayer("0,0,0,0,0,0,0,0,0,0,0,0"));
    const TiledMapRead read = ReadTiledMap(text, "/maps/level.tmx", "", files.Source());
    ASSERT_TRUE(read.map) << read.failure.text;
    ASSERT_EQ(read.map->tileSets.size(), 2u);
    // The path is joined and not tidied, so the ".." stays in it. The image is looked for from the
    // tile set's folder, not from the map's.
    EXPECT_EQ(read.map->tileSets[0].imagePath, "/maps/sets/../img/grass.png");
    EXPECT_EQ(read.map->tileSets[0].file, "/maps/sets/grass.tsx");
    EXPECT_EQ(read.map->tileSets[1].imagePath, "/pics/stone.bmp");
    EXPECT_EQ(read.map->tileSets[1].firstGid, 9u);
    // Each tile set file is asked for once, in the order of the map. The images are not asked for:
    // the reader works out their paths without opening them.
    EXPECT_EQ(files.asked, (std::vector<std::string>{"/maps/sets/grass.tsx", "/abs/stone.tsj"}));
}

TEST(TiledMapReader, PicksTheNamedLayerAmongSeveralAndInsideGroups) {
    // The object layer between the two tile layers must not count as one, and "front" is two
    // groups deep, so the search has to go down into groups and not just one level.
    const std::string text =
        Tmx(kTiles8 + CsvLayer("1,1,1,1,1,1,1,1,1,1,1,1", "back") +
            " <objectgroup name=\"things\"/>\n" + " <group name=\"g\">\n <group name=\"inner\">\n" +
            CsvLayer("2,2,2,2,2,2,2,2,2,2,2,2", "front") + " </group>\n </group>\n");
    const std::string path = kTiledFixtures + "inline.tmx";
    TiledMapRead read = ReadTiledMap(text, path, "front", ReadTiledFileFromDisk);
    ASSERT_TRUE(read.map) << read.failure.text;
    // Twelve cells of gid 2 can come only from "front", as "back" is filled with 1.
    EXPECT_EQ(read.map->gids, std::vector<uint32_t>(12, 2));
    // An empty name means that none was chosen. That is enough for the maps with a single tile
    // layer in the other tests, but with two the reader must refuse and list the names instead of
    // taking the first.
    read = ReadTiledMap(text, path, "", ReadTiledFileFromDisk);
    ASSERT_FALSE(read.map);
    EXPECT_EQ(read.failure.text,
              "the map has 2 tile layers (\"back\", \"front\"); name the one to take with --layer");
    read = ReadTiledMap(text, path, "sky", ReadTiledFileFromDisk);
    ASSERT_FALSE(read.map);
    EXPECT_EQ(read.failure.text,
              "the map has no tile layer named \"sky\" (it has \"back\", \"front\")");
}

TEST(TiledMapReader, ReadsTheGbaProperties) {
    // gba_colours belongs to the map and gba_bank to the tile set. The bank's property stands
    // inside the tileset element, so reading it from the map's own properties would find nothing.
    const std::string text = Tmx(
        " <properties><property name=\"gba_colours\" type=\"int\" value=\"256\"/></properties>\n"
        " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">\n"
        "  <properties><property name=\"gba_bank\" type=\"int\" value=\"11\"/></properties>\n"
        "  <image source=\"tiles4.png\"/>\n </tileset>\n" +
        CsvLayer("0,0,0,0,0,0,0,0,0,0,0,0"));
    const TiledMapRead read = ReadTiledMap(text, "m.tmx", "", ReadTiledFileFromDisk);
    ASSERT_TRUE(read.map) << read.failure.text;
    EXPECT_EQ(read.map->gbaColours, 256);
    EXPECT_EQ(read.map->tileSets[0].gbaBank, 11);

    // The same two properties as JSON has them, an array of objects with a name and a value. Both
    // numbers differ from those of the XML map, so neither result can pass for the other.
    const std::string json =
        R"({"type":"map","orientation":"orthogonal","width":1,"height":1,"tilewidth":8,
            "tileheight":8,"properties":[{"name":"gba_colours","type":"int","value":16}],
            "tilesets":[{"firstgid":1,"name":"t","tilewidth":8,"tileheight":8,"image":"a.png",
            "properties":[{"name":"gba_bank","type":"int","value":4}]}],
            "layers":[{"type":"tilelayer","name":"l","width":1,"height":1,"data":[0]}]})";
    const TiledMapRead jsonRead = ReadTiledMap(json, "m.tmj", "", ReadTiledFileFromDisk);
    ASSERT_TRUE(jsonRead.map) << jsonRead.failure.text;
    EXPECT_EQ(jsonRead.map->gbaColours, 16);
    EXPECT_EQ(jsonRead.map->tileSets[0].gbaBank, 4);
}

// Packs bytes three at a time into four digits, then pads what is left over. The row with 44 zero
// bytes uses the padding: 14 whole groups cover 42 bytes, and the last two become "AAA=".
std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size and not i < size - 2, because size() is unsigned and the subtraction
    // would wrap round for texts of fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                           static_cast<uint8_t>(bytes[i + 1]) << 8 |
                           static_cast<uint8_t>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += digits[(v >> s) & 63];
    }
    // One or two bytes are left here. One gives two digits and "==", two give three digits and
    // "=", so the last place is padding in both cases.
    if (i < bytes.size()) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Ten million zero bytes in a few kilobytes of zlib.
std::string ZlibBomb() {
    const std::string zeros(10'000'000, '\0');
    // size has two jobs: compress2 reads it as the room in the buffer and writes back the length
    // used. The resize below therefore has to come after the call.
    uLongf size = compressBound(static_cast<uLong>(zeros.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uLong>(zeros.size()), 9);
    packed.resize(size);
    return Base64(packed);
}

// One row of the table of refusals. What the row is about serves only as a trace label; the text
// is the map itself, and the other two are compared in full with the failure.
struct RefusedMap {
    const char* what;
    std::string text;
    std::string message;             // the whole text of the failure
    // The default lets the XML rows leave the name out. JSON rows give level.tmj, and the row
    // about an external tile set gives that file, since the failure then names it and not the map.
    std::string file = "level.tmx";  // the file the failure names
};

// Each row should be wrong in one way only, or be wrong first in the way it is about, because the
// reader stops at one reason and the message is compared whole. Rewording a message in the reader
// means changing its row here too.
std::vector<RefusedMap> RefusedMaps() {
    // Exactly the 12 cells of a 4 x 3 map, all empty, for rows whose fault is elsewhere. With ",0"
    // added it is the row with one number too many.
    const std::string zeros12 = "0,0,0,0,0,0,0,0,0,0,0,0";
    // Attributes that pass the checks of orientation, tile size and map size, for rows that write
    // their own map element. Without them such a row would be refused for another reason than its
    // own.
    const std::string frame =
        "orientation=\"orthogonal\" tilewidth=\"8\" tileheight=\"8\" width=\"4\" height=\"3\"";
    // Some rows also pin the order of the checks. The huge map carries only 12 numbers, so its
    // message shows that the size is judged before the layer data. Others sit right at a limit:
    // 4294967296 is one more than 32 bits hold, and 44 bytes are 11 gids where 12 cells take 48.
    // The bombs unpack to 10000000 bytes against those same 48. Layers that give no size of their
    // own get past the size check, so their rows reach the data.
    return {
        {"not a map at all", "PK\x03\x04", "it is not a Tiled map (neither XML nor JSON)"},
        {"XML cut short", "<map orientation=\"orthogonal\"><layer",
         "it is not a Tiled map: it is not well-formed XML (Error parsing start element tag at "
         "byte 35)"},
        {"another XML document", "<svg/>", "it is not a Tiled map (its root is not <map>)"},
        {"isometric", "<map orientation=\"isometric\" width=\"4\" height=\"3\"/>",
         "the map is isometric; only orthogonal maps are GBA maps"},
        {"infinite", "<map " + frame + " infinite=\"1\"/>",
         "the map is infinite (its layers are chunks); save it as a finite map (Map Properties, "
         "Infinite off) for a GBA map"},
        {"16 x 16 tiles",
         "<map orientation=\"orthogonal\" tilewidth=\"16\" tileheight=\"16\" width=\"4\" "
         "height=\"3\"/>",
         "the map's tiles are 16 x 16 pixels; GBA tiles are 8 x 8"},
        {"huge", Tmx(CsvLayer(zeros12), 100000, 3000),
         "the map is 100000 x 3000 tiles; the largest GBA map is 128 x 128 tiles"},
        {"a width that is no number",
         Tmx("", 4, 3).replace(Tmx("", 4, 3).find("\"4\""), 3, "\"4x\""),
         "the map has no width or height"},
        {"no tile layer", Tmx(" <objectgroup name=\"o\"/>\n"), "the map has no tile layer"},
        {"layer of another size",
         Tmx(" <layer name=\"l\" width=\"5\" height=\"3\"><data encoding=\"csv\">" + zeros12 +
             "</data></layer>\n"),
         "the layer \"l\" is 5 x 3 tiles, the map 4 x 3 tiles"},
        {"chunks in a finite map",
         Tmx(" <layer name=\"l\"><data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"4\" "
             "height=\"3\">" +
             zeros12 + "</chunk></data></layer>\n"),
         "layer \"l\": the layer is stored in chunks, as an infinite map's"},
        {"CSV one short", Tmx(CsvLayer("0,0,0,0,0,0,0,0,0,0,0")),
         "layer \"ground\": the layer data holds 11 numbers for the layer's 12 cells"},
        {"CSV one more", Tmx(CsvLayer(zeros12 + ",0")),
         "layer \"ground\": the layer data holds more than the layer's 12 cells"},
        {"CSV gid past 32 bits", Tmx(CsvLayer("4294967296,0,0,0,0,0,0,0,0,0,0,0")),
         "layer \"ground\": the layer data holds a number too large for a gid"},
        {"CSV with a sign", Tmx(CsvLayer("-1,0,0,0,0,0,0,0,0,0,0,0")),
         "layer \"ground\": the layer data is not comma-separated numbers"},
        {"base64 of the wrong length",
         Tmx(" <layer name=\"l\"><data encoding=\"base64\">" + Base64(std::string(44, '\0')) +
             "</data></layer>\n"),
         "layer \"l\": the layer data holds 44 bytes; the 12 cells of the layer take 48"},
        {"not base64",
         Tmx(" <layer name=\"l\"><data encoding=\"base64\">AAAA!AAA</data></layer>\n"),
         "layer \"l\": the layer data is not base64 text"},
        {"zlib bomb",
         Tmx(" <layer name=\"l\"><data encoding=\"base64\" compression=\"zlib\">" + ZlibBomb() +
             "</data></layer>\n"),
         "layer \"l\": the layer data decompresses to more than its cells take"},
        {"gzip cut short",
         Tmx(" <layer name=\"l\"><data encoding=\"base64\" compression=\"gzip\">H4sIAAAAAAAA/2Bg"
             "</data></layer>\n"),
         "layer \"l\": the layer data is not a whole gzip stream"},
        {"zstd of something else",
         Tmx(" <layer name=\"l\"><data encoding=\"base64\" compression=\"zstd\">AAAAAAAA"
             "</data></layer>\n"),
         "layer \"l\": the layer data is not a whole zstd stream"},
        {"unknown compression",
         Tmx(" <layer name=\"l\"><data encoding=\"base64\" compression=\"lzma\">AAAA</data>"
             "</layer>\n"),
         "layer \"l\": the layer data's compression \"lzma\" is unknown"},
        {"tile sets out of order",
         Tmx(" <tileset firstgid=\"5\" name=\"a\" tilewidth=\"8\" tileheight=\"8\"/>\n"
             " <tileset firstgid=\"5\" name=\"b\" tilewidth=\"8\" tileheight=\"8\"/>\n" +
             CsvLayer(zeros12)),
         "the tile set \"b\" has firstgid 5, not above the tile set before it"},
        {"tile set without firstgid",
         Tmx(" <tileset name=\"a\" tilewidth=\"8\" tileheight=\"8\"/>\n" + CsvLayer(zeros12)),
         "a tile set has no firstgid from 1 to 268435455"},
        {"missing external tile set",
         Tmx(" <tileset firstgid=\"1\" source=\"nowhere.tsx\"/>\n" + CsvLayer(zeros12)),
         "Failed to open file", "nowhere.tsx"},
        {"bank past 15",
         Tmx(" <tileset firstgid=\"1\" name=\"a\" tilewidth=\"8\" tileheight=\"8\"><properties>"
             "<property name=\"gba_bank\" type=\"int\" value=\"16\"/></properties></tileset>\n" +
             CsvLayer(zeros12)),
         "the property gba_bank is \"16\", not a bank from 0 to 15"},
        {"colours of no GBA mode",
         Tmx(" <properties><property name=\"gba_colours\" value=\"8\"/></properties>\n" +
             CsvLayer(zeros12)),
         "the property gba_colours is \"8\", not 16 or 256"},
        // An external entity is never opened, and no entity is expanded: the
        // reference stays as text, which is no orientation.
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE map [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n"
         "<map orientation=\"&xxe;\" width=\"4\" height=\"3\"/>",
         "the map is &xxe;; only orthogonal maps are GBA maps"},
        {"billion laughs",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE map [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n"
         "<map " +
             frame +
             "><properties><property name=\"gba_colours\" value=\"&c;\"/>"
             "</properties></map>",
         "the property gba_colours is \"&c;\", not 16 or 256"},
        {"JSON cut short", "{\"type\":\"map\",",
         "it is not a Tiled map: it is not well-formed JSON", "level.tmj"},
        {"JSON tile set file", "{\"type\":\"tileset\",\"name\":\"t\"}",
         "it is not a Tiled map (its type is not \"map\")", "level.tmj"},
        {"JSON infinite",
         R"({"orientation":"orthogonal","infinite":true,"width":4,"height":3,"tilewidth":8,"tileheight":8})",
         "the map is infinite (its layers are chunks); save it as a finite map (Map Properties, "
         "Infinite off) for a GBA map",
         "level.tmj"},
        {"JSON gid that is a fraction",
         R"({"orientation":"orthogonal","width":1,"height":1,"tilewidth":8,"tileheight":8,
            "layers":[{"type":"tilelayer","name":"l","data":[1.5]}]})",
         "layer \"l\": the layer data holds a gid that is not a number from 0 to 4294967295",
         "level.tmj"},
        {"JSON layer data neither array nor base64",
         R"({"orientation":"orthogonal","width":1,"height":1,"tilewidth":8,"tileheight":8,
            "layers":[{"type":"tilelayer","name":"l","data":"AAAA"}]})",
         "layer \"l\": the layer data is not an array of gids", "level.tmj"},
        {"JSON base64 zlib bomb",
         R"({"orientation":"orthogonal","width":4,"height":3,"tilewidth":8,"tileheight":8,
            "layers":[{"type":"tilelayer","name":"l","encoding":"base64","compression":"zlib","data":")" +
             ZlibBomb() + "\"}]}",
         "layer \"l\": the layer data decompresses to more than its cells take", "level.tmj"},
        {"JSON size in text",
         R"({"orientation":"orthogonal","width":"4","height":3,"tilewidth":8,"tileheight":8})",
         "the map has no width or height", "level.tmj"},
    };
}

// Every refusal has to give its exact reason and the file at fault, and no map. The whole table
// runs through one loop, so a new case needs just a new row.
TEST(TiledMapReader, RefusesWhatIsNoGbaMapWithItsReason) {
    for (const RefusedMap& c : RefusedMaps()) {
        SCOPED_TRACE(c.what);
        // The source holds no files at all, so a tile set kept in another file cannot be read.
        // This is what makes the nowhere.tsx row fail.
        MemoryTiledFiles files;
        // A row's file is the one the failure names, which is the map itself except in the
        // nowhere.tsx row. There the map is passed as level.tmx and the tile set it names is to
        // blame.
        const TiledMapRead read = ReadTiledMap(
            c.text, c.file == "nowhere.tsx" ? "level.tmx" : c.file, "", files.Source());
        ASSERT_FALSE(read.map);
        EXPECT_EQ(read.failure.text, c.message);
        EXPECT_EQ(read.failure.file, c.file);
    }
}

// A tile set's transparent colour, written as each of its four places
// writes it: <image trans> in the map and in a .tsx, "transparentcolor" in
// the map and in a .tsj. Read as 0xRRGGBB, or refused naming the file.
std::vector<std::pair<std::string, std::string>> KeyedTileSetFiles(const std::string& tmxKey,
                                                                   const std::string& jsonKey) {
    // A tile set in its own file has no firstgid; the map that points to it gives that number, as
    // ReadKeyed does.
    const std::string tsx =
        "<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles8.png\" " +
        tmxKey + "/></tileset>";
    // The JSON key comes with its own leading comma, so an empty one leaves the object well
    // formed.
    const std::string tsj =
        "{\"name\":\"t\",\"tilewidth\":8,\"tileheight\":8,\"image\":"
        "\"tiles8.png\"" +
        jsonKey + "}";
    // Stops inside the open tilesets array. The level.tmj entry below adds the tile set and then
    // closes both the array and the map.
    const std::string jsonMap =
        R"({"orientation":"orthogonal","width":1,"height":1,"tilewidth":8,"tileheight":8,)"
        R"("layers":[{"type":"tilelayer","name":"l","data":[1]}],"tilesets":[)";
    // The order is relied on: the last test takes entry 2 as level.tmj and entry 3 as t.tsj by
    // position. The first name of each pair is also the file a refusal must name.
    return {
        {"level.tmx",
         Tmx("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image "
             "source=\"tiles8.png\" " +
                 tmxKey + "/></tileset>" + CsvLayer("1"),
             1, 1)},
        {"t.tsx", tsx},
        {"level.tmj", jsonMap +
                          "{\"firstgid\":1,\"name\":\"t\",\"tilewidth\":8,"
                          "\"tileheight\":8,\"image\":\"tiles8.png\"" +
                          jsonKey + "}]}"},
        {"t.tsj", tsj},
    };
}

// Reads one pair from KeyedTileSetFiles. A map is read as it is, while a tile set file is first
// put into the memory source and then reached through a small 1 x 1 map that names it.
TiledMapRead ReadKeyed(const std::string& file, const std::string& text) {
    MemoryTiledFiles files;
    if (file == "t.tsx" || file == "t.tsj") {
        // The bare name is enough as a key, because the map is passed as level.tmx with no folder
        // to put in front.
        files.files[file] = text;
        return ReadTiledMap(
            Tmx("<tileset firstgid=\"1\" source=\"" + file + "\"/>" + CsvLayer("1"), 1, 1),
            "level.tmx", "", files.Source());
    }
    return ReadTiledMap(text, file, "", files.Source());
}

TEST(TiledMapReader, ReadsTheTransparentColourWhereverTheTileSetIs) {
    // Each case has the same colour in both spellings, and most cases put the # on one side only.
    // Upper and lower case are mixed too, as both the # and the case must make no difference. The
    // first case has no colour at all and must give nullopt, which is not the same as black.
    const struct {
        std::string tmx;
        std::string json;
        std::optional<uint32_t> key;
    } cases[] = {
        {"", "", std::nullopt},
        {"trans=\"ff00ff\"", ",\"transparentcolor\":\"#ff00ff\"", 0xFF00FF},
        {"trans=\"#FF00FF\"", ",\"transparentcolor\":\"FF00FF\"", 0xFF00FF},
        {"trans=\"00000a\"", ",\"transparentcolor\":\"#00000A\"", 0x00000A},
        {"trans=\"#123abc\"", ",\"transparentcolor\":\"123abc\"", 0x123ABC},
    };
    for (const auto& c : cases) {
        // The first spelling goes into level.tmx and t.tsx, the second into level.tmj and t.tsj,
        // so each case is read four times.
        for (const auto& [file, text] : KeyedTileSetFiles(c.tmx, c.json)) {
            SCOPED_TRACE(file + ": " + c.tmx);
            const TiledMapRead read = ReadKeyed(file, text);
            ASSERT_TRUE(read.map) << read.failure.text;
            ASSERT_EQ(read.map->tileSets.size(), 1u);
            EXPECT_EQ(read.map->tileSets[0].transparent, c.key);
        }
    }
}

TEST(TiledMapReader, RefusesAMalformedTransparentColourNamingItsFile) {
    // Too few digits, too many, a wrong letter, a doubled # and an empty text. The empty one is
    // refused, although a tile set without the attribute is fine. "-ff00f" has the right length of
    // six, so a number parser that takes a sign would let it through. The text of 100 letters must
    // be cut to its first 20 and "..." in the message.
    const struct {
        std::string tmx;
        std::string json;
        std::string quoted;  // of both; empty when they differ
    } cases[] = {
        {"trans=\"#ff00f\"", ",\"transparentcolor\":\"#ff00f\"", "\"#ff00f\""},
        {"trans=\"ff00f\"", ",\"transparentcolor\":\"ff00f\"", "\"ff00f\""},
        {"trans=\"#ff00ff00\"", ",\"transparentcolor\":\"#ff00ff00\"", "\"#ff00ff00\""},
        {"trans=\"#gg00ff\"", ",\"transparentcolor\":\"#gg00ff\"", "\"#gg00ff\""},
        {"trans=\"\"", ",\"transparentcolor\":\"\"", "\"\""},
        {"trans=\"##ff00ff\"", ",\"transparentcolor\":\"##ff00ff\"", "\"##ff00ff\""},
        {"trans=\"ff 00ff\"", ",\"transparentcolor\":\"-ff00f\"", ""},
        {"trans=\"" + std::string(100, 'a') + "\"",
         ",\"transparentcolor\":\"" + std::string(100, 'a') + "\"",
         "\"" + std::string(20, 'a') + "...\""},
    };
    for (const auto& c : cases) {
        for (const auto& [file, text] : KeyedTileSetFiles(c.tmx, c.json)) {
            SCOPED_TRACE(file + ": " + c.tmx);
            const TiledMapRead read = ReadKeyed(file, text);
            ASSERT_FALSE(read.map);
            EXPECT_EQ(read.failure.file, file);
            // The quoted value is searched for along with the words before it. Where the two
            // spellings differ it is empty, and only the words are checked.
            EXPECT_NE(read.failure.text.find("the tile set's transparent colour is " + c.quoted),
                      std::string::npos)
                << read.failure.text;
            EXPECT_NE(read.failure.text.find("not a colour of six hex digits such as ff00ff"),
                      std::string::npos)
                << read.failure.text;
        }
    }
    // Only the JSON places are tried, since an XML attribute is text in any case while JSON can
    // hold a bare number.
    for (const char* file : {"level.tmj", "t.tsj"}) {
        SCOPED_TRACE(file);
        // 16711935 is 0xFF00FF, a fitting colour by its value. It must still be refused, because
        // the reader wants the colour as text and does not convert a number.
        const auto files = KeyedTileSetFiles("", ",\"transparentcolor\":16711935");
        // Picks the tile set file or the map by its place in the list, so the text belongs to the
        // name being tried.
        const TiledMapRead read =
            ReadKeyed(file, std::string(file) == "t.tsj" ? files[3].second : files[2].second);
        ASSERT_FALSE(read.map);
        EXPECT_EQ(read.failure.file, file);
        // The wrong type has a message of its own, apart from the one about six hex digits.
        EXPECT_EQ(read.failure.text, "the tile set's transparentcolor is not a text");
    }
}

}  // namespace
}  // namespace tilvane
