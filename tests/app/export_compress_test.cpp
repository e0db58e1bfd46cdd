/*
 * Runs the exporter in its different forms with each compression mode and decodes the arrays it
 * wrote, comparing the result with a run that had no compression options. The helpers take an
 * array out of the C text and turn its hexadecimal values back into bytes; a Form writes its own
 * input files and returns the arguments to run. The plain run has to come first, since its sources
 * supply the expected data. A second test covers the parsing of --compress and --binary without
 * running an export.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/bmp_bytes.h"
#include "app/export_options.h"
#include "app/export_test_support.h"
#include "app/screen_pictures.h"
#include "codegen/compress/bios_decoder.h"
#include "codegen/compress/compression.h"
#include "formats/map_file.h"
#include "formats/sprite_set_file.h"

namespace tilvane {
namespace {

using testing::DecodeBiosStream;
using ::testing::HasSubstr;
using testing::MakeBmp;
using testing::RandomTiles;
using testing::ReadFileBytes;
using testing::RunExportLibrary;
using testing::TempDir;
using testing::WriteFileBytes;

// The text of one array of a C source, from its name to its closing brace.
std::string ArrayText(const std::string& source, const std::string& array) {
    // The bracket keeps a longer name that merely starts with the array's from matching, and a
    // comment that mentions the name without it.
    const size_t start = source.find(array + "_data[");
    // An array that is not there gives an empty text and so no bytes, which the test catches by
    // requiring the plain data not to be empty.
    if (start == std::string::npos) return {};
    return source.substr(start, source.find("};", start) - start);
}

// The bytes a plain data array holds: its 16-bit values, little-endian.
std::vector<uint8_t> PlainBytes(const std::string& source, const std::string& array) {
    const std::string text = ArrayText(source, array);
    std::vector<uint16_t> values;
    // A plain value has four hexadecimal digits after 0x. The size in the brackets is decimal, so
    // it is not taken for a value.
    for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 1))
        values.push_back(static_cast<uint16_t>(std::stoul(text.substr(at + 2, 4), nullptr, 16)));
    return LittleEndianBytes(values);
}

// The stream a compressed array holds, word by word.
std::vector<uint8_t> StreamBytes(const std::string& source, const std::string& array) {
    const std::string text = ArrayText(source, array);
    std::vector<uint8_t> bytes;
    for (size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 1)) {
        // A compressed array has eight digits a value, twice as many as a plain one, so the two
        // readers cannot stand in for each other.
        const auto word = static_cast<uint32_t>(std::stoul(text.substr(at + 2, 8), nullptr, 16));
        // Lowest byte first, as the words lie in memory: 0x04030210 gives 10, 02, 03, 04.
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(word >> (8 * b)));
    }
    return bytes;
}

std::vector<uint8_t> FileBytes(const std::string& path) {
    const std::string text = ReadFileBytes(path);
    return {text.begin(), text.end()};
}

// Makes count different 8 x 8 tiles with repeats for the compressors to find.
SpriteSet Tiles(int count, bool sixteen) {
    SpriteSet set = SpriteSet::MakeInitial();
    // Drops the sprites the initial set comes with, so the set holds exactly count tiles.
    set.Clear();
    set.is16Colour = sixteen ? 1 : 0;
    for (int t = 0; t < count; ++t) {
        Sprite s = set.MakeBlankSprite();
        // Nine pixels in a row share a value, then it rises by one: tile 2 starts with nine 2s and
        // nine 3s. The remainder keeps values inside the depth; with 16 colours tile 11 ends in 18
        // % 16 = 2.
        for (int i = 0; i < 64; ++i) s.SetPixel(i % 8, i / 8, (t + i / 9) % (sixteen ? 16 : 256));
        set.Append(s);
    }
    return set;
}

// One form of the command and the C outputs it writes (file, array) into out.
struct Form {
    const char* name;
    // Writes the form's input into the TempDir when called, then returns the arguments with out as
    // the target. It is called again for each mode and writes the same input each time.
    std::function<std::vector<std::string>(const TempDir&, const std::string& out)> args;
    std::vector<std::pair<std::string, std::string>> outputs;
};

// The screen and tiled forms write two arrays, one for the tiles and one for the map, and both
// must be compressed. They save into out as well, so runs do not overwrite each other's sets and
// maps.
std::vector<Form> Forms() {
    return {
        {"set file",
         [](const TempDir& dir, const std::string& out) {
             WriteFileBytes(dir.File("ships.tlx"),
                            FormatSpriteSetFile(Tiles(12, true), {"", "ships", "ship"}));
             return std::vector<std::string>{dir.File("ships.tlx"), "-d", out};
         },
         {{"ships", "ship"}}},
        {"bitmap",
         [](const TempDir& dir, const std::string& out) {
             WriteFileBytes(dir.File("sheet.bmp"), MakeBmp(8, 64, 32));
             return std::vector<std::string>{
                 dir.File("sheet.bmp"), "--multiple", "--size", "16x16", "-d", out};
         },
         {{"sheet", "sheet"}}},
        {"map form, rotate/scale",
         [](const TempDir& dir, const std::string& out) {
             WriteFileBytes(dir.File("tiles.tlx"),
                            FormatSpriteSetFile(Tiles(40, false), {"", "tiles", "tiles"}));
             MapFileContents map;
             map.rotateScale = true;
             map.width = map.height = 32;
             map.sizeIndex = 1;
             // Seven neighbouring cells share a tile, and the numbers start again after 40 tiles,
             // the count in tiles.tlx; a larger number would point past the set.
             for (int i = 0; i < 32 * 32; ++i) map.entries.push_back({(i / 7) % 40, 0, 0});
             map.cSource = {"", "level", "bg"};
             map.keyMappings.emplace();
             WriteFileBytes(dir.File("level.tlm"), FormatMapFile(map));
             return std::vector<std::string>{
                 "map", dir.File("level.tlm"), "--tiles", dir.File("tiles.tlx"), "-d", out};
         },
         {{"level", "bg"}}},
        {"screen form",
         [](const TempDir& dir, const std::string& out) {
             WriteFileBytes(dir.File("title.bmp"), MakeBmp(4, 240, 160, RandomTiles(9, 16, 5, 30)));
             return std::vector<std::string>{"screen",     dir.File("title.bmp"),
                                             "--map-size", "256x256",
                                             "--save-set", out + "/t.tlx",
                                             "--save-map", out + "/t.tlm",
                                             "-f",         "title",
                                             "-d",         out};
         },
         {{"title", "title"}, {"title_map", "title_map"}}},
        {"tiled form",
         [](const TempDir&, const std::string& out) {
             return std::vector<std::string>{
                 "tiled",
                 std::string(TILVANE_TEST_DATA_DIR) + "/formats/tiled/fixtures/layer_csv.tmx",
                 "--save-set",
                 out + "/l.tlx",
                 "--save-map",
                 out + "/l.tlm",
                 "-f",
                 "level",
                 "-d",
                 out};
         },
         {{"level", "level"}, {"level_map", "level_map"}}},
    };
}

// Every form: each format's arrays decode to what the plain run writes, the
// binary holds the same stream, and the rest of each header is unchanged.
TEST(ExportCompress, EveryFormCompressesItsDataArrays) {
    for (const Form& form : Forms()) {
        SCOPED_TRACE(form.name);
        TempDir dir;
        // The output folders are made before the run that writes into them.
        std::filesystem::create_directory(dir.File("plain"));
        const testing::ExportRun plain = RunExportLibrary(form.args(dir, dir.File("plain")));
        ASSERT_EQ(plain.status, 0) << plain.err;
        for (const char* mode : {"none", "lz77", "rle", "huffman", "auto"}) {
            SCOPED_TRACE(mode);
            const std::string out = dir.File(mode);
            std::filesystem::create_directory(out);
            std::vector<std::string> args = form.args(dir, out);
            args.insert(args.end(), {"--compress", mode, "--binary"});
            const testing::ExportRun run = RunExportLibrary(args);
            ASSERT_EQ(run.status, 0) << run.err;
            for (const auto& [file, array] : form.outputs) {
                const std::string header = ReadFileBytes(out + "/" + file + ".h");
                const std::string source = ReadFileBytes(out + "/" + file + ".c");
                const std::string plainHeader = ReadFileBytes(dir.File("plain/" + file + ".h"));
                const std::string plainSource = ReadFileBytes(dir.File("plain/" + file + ".c"));
                const std::vector<uint8_t> data = PlainBytes(plainSource, array);
                ASSERT_FALSE(data.empty());
                const std::string bin = out + "/" + array + "_data.bin";
                EXPECT_THAT(run.out, HasSubstr("wrote " + bin + "\n"));
                // With none the files must match the plain run to the byte, and the binary holds
                // the raw data. There is no stream to decode, so the rest is skipped.
                if (std::string(mode) == "none") {
                    EXPECT_EQ(header, plainHeader);
                    EXPECT_EQ(source, plainSource);
                    EXPECT_EQ(FileBytes(bin), data);
                    continue;
                }
                // Taken from the C text, decoded, and then compared with the binary, so the two
                // outputs are tied to the same data.
                const std::vector<uint8_t> stream = StreamBytes(source, array);
                std::string error;
                const auto decoded = DecodeBiosStream(stream, error);
                ASSERT_TRUE(decoded.has_value()) << file << ": " << error;
                EXPECT_EQ(*decoded, data) << file;
                EXPECT_EQ(FileBytes(bin), stream) << file;
                EXPECT_THAT(header, HasSubstr("_DATA_COMPRESSED_LEN " +
                                              std::to_string(stream.size()) + "\n"));
                // The palette and the info table stay as they are.
                const auto before = [&](const std::string& text) {
                    return text.substr(0,
                                       text.rfind("const unsigned", text.find(array + "_data[")));
                };
                // Continues from the closing brace, so the values are left out of the comparison
                // too.
                const auto after = [&](const std::string& text) {
                    return text.substr(text.find("};", text.find(array + "_data[")));
                };
                EXPECT_EQ(before(source), before(plainSource)) << file;
                EXPECT_EQ(after(source), after(plainSource)) << file;
            }
        }
    }
}

TEST(ExportCompress, OptionsOfEveryFormAndTheirErrors) {
    // The shortest complete command line of each form. Screen and tiled need -f here, because
    // without it the two options are refused, as the cases below show.
    for (const std::vector<std::string>& prefix :
         {std::vector<std::string>{"in.tlx"},
          {"map", "m.tlm", "--tiles", "t.tlx"},
          {"screen", "p.bmp", "--map-size", "256x256", "--save-set", "s.tlx", "--save-map", "m.tlm",
           "-f", "x"},
          {"tiled", "l.tmx", "--save-set", "s.tlx", "--save-map", "m.tlm", "-f", "x"}}) {
        std::vector<std::string> args = prefix;
        // The value is attached with = here; the refused cases pass it as a separate argument, so
        // both spellings are covered.
        args.insert(args.end(), {"--compress=rle", "--binary"});
        const ParsedCommandLine parsed = ParseExportCommandLine(args);
        ASSERT_EQ(parsed.action, ExportAction::Export) << parsed.error;
        EXPECT_EQ(parsed.options.data.compression, Compression::Rle);
        EXPECT_TRUE(parsed.options.data.binary);
        // The same line without the options shows the defaults.
        EXPECT_EQ(ParseExportCommandLine(prefix).options.data.compression, Compression::None);
        EXPECT_FALSE(ParseExportCommandLine(prefix).options.data.binary);
    }
    const struct {
        std::vector<std::string> args;
        const char* error;
    } refused[] = {
        {{"in.tlx", "--compress", "zip"},
         "--compress: 'zip' is not none, lz77, rle, huffman or auto"},
        {{"in.tlx", "--compress"}, "--compress needs a value"},
        {{"in.tlx", "--binary=yes"}, "--binary takes no value"},
        {{"screen", "p.bmp", "--map-size", "256x256", "--save-set", "s.tlx", "--save-map", "m.tlm",
          "--compress", "lz77"},
         "--compress goes with -f, which writes the C files"},
        {{"screen", "p.bmp", "--map-size", "256x256", "--save-set", "s.tlx", "--save-map", "m.tlm",
          "--binary"},
         "--binary goes with -f, which writes the C files"},
        {{"tiled", "l.tmx", "--save-set", "s.tlx", "--save-map", "m.tlm", "--compress", "rle"},
         "--compress goes with -f, which writes the C files"},
        {{"to-tiled", "m.tlm", "--tiles", "t.tlx", "-o", "m.tmx", "--compress", "rle"},
         "--compress is not an option of tilvane-export to-tiled"},
    };
    // EXPECT_ lets the remaining cases run after a failure, and the expected error serves as the
    // label of the case.
    for (const auto& r : refused) {
        const ParsedCommandLine parsed = ParseExportCommandLine(r.args);
        EXPECT_EQ(parsed.action, ExportAction::UsageError) << r.error;
        EXPECT_EQ(parsed.error, r.error);
    }
    EXPECT_THAT(ExportUsage(), HasSubstr("--compress MODE"));
    // The usage must name the BIOS call that unpacks LZ77 data into video memory, which takes
    // 16-bit writes.
    EXPECT_THAT(ExportUsage(), HasSubstr("LZ77UnCompVram"));
}

}  // namespace
}  // namespace tilvane
