/*
 * Checks the C files and the .bin written for sprite sets and maps when their data is compressed.
 * Two tests compare the text with stored fixtures. Another reads the array back out of the
 * generated C with StreamOf and the constants with Defined, then decodes the stream and compares
 * it with the uncompressed values. The remaining tests write into a temporary directory and look
 * at what is there after a success, a failing stream and a refused map.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "codegen/c_test_sets.h"
#include "codegen/compress/bios_decoder.h"
#include "codegen/map_c.h"
#include "codegen/sprite_set_c.h"
#include "core/map/map_size_table.h"
#include "support/failing_stream.h"
#include "support/map_helpers.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::DecodeBiosStream;
using testing::MakeEngine;
using testing::MakeSet;
using testing::MakeShipsSet;
using testing::MakeSprite;
using testing::ReadFileBytes;
using testing::Settings;
using testing::TempDir;
using testing::WriteFileBytes;

const std::string kFixtures = std::string(TILVANE_TEST_DATA_DIR) + "/codegen/fixtures/";

// The bytes of the words of a source's "const unsigned int NAME_data[N]" array.
std::vector<uint8_t> StreamOf(const std::string& source, const std::string& array) {
    const std::string opening = "const unsigned int " + array + "_data[";
    const size_t start = source.find(opening);
    // Without the array the result is empty, so a caller that expects a stream fails in its
    // comparison.
    if (start == std::string::npos) return {};
    const size_t open = source.find('{', start);
    const size_t close = source.find("};", open);
    // The text starts right after the bracket, and stoul stops at the first character that is not
    // a digit.
    const size_t declared = std::stoul(source.substr(start + opening.size()));
    std::vector<uint8_t> bytes;
    // When no word is left, find gives npos, which is never below close, so the loop ends.
    for (size_t at = source.find("0x", open); at < close; at = source.find("0x", at + 1)) {
        const auto word = static_cast<uint32_t>(std::stoul(source.substr(at + 2, 8), nullptr, 16));
        // The low byte comes first, as the words lie in GBA memory: 0x00000610 gives 10 06 00 00,
        // an LZ77 header for 6 bytes.
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(word >> (8 * b)));
    }
    EXPECT_EQ(bytes.size(), declared * 4) << "the declared length is the word count";
    return bytes;
}

// The number a header defines, or -1.
long Defined(const std::string& header, const std::string& name) {
    // The space after the name keeps a longer name with the same beginning from matching.
    const std::string line = "#define " + name + " ";
    const size_t at = header.find(line);
    if (at == std::string::npos) return -1;
    return std::stol(header.substr(at + line.size()));
}

CompressedData Compressed(std::span<const uint16_t> values, Compression c) {
    return MakeCDataArray(values, {c, false}).data;
}

TEST(CompressedC, ShipsInLz77MatchTheFixturesAndKeepTheRestOfTheHeader) {
    const SpriteSet set = MakeShipsSet();
    const auto settings = Settings("", "ships", "ship");
    const CompressedData data =
        Compressed(SpriteSetDataValues(SpriteSetCSource(set)), Compression::Lz77);
    // Makes sure the data really is in the format asked for before the header and source are
    // formatted from it.
    ASSERT_EQ(data.format, Compression::Lz77);
    const std::string header = FormatSpriteSetHeader(set, settings, &data).text;
    EXPECT_EQ(header, ReadFileBytes(kFixtures + "ships_lz77.h"));
    EXPECT_EQ(FormatSpriteSetSource(set, settings, &data),
              ReadFileBytes(kFixtures + "ships_lz77.c"));

    // Only the data declaration changes.
    std::string plain = header;
    // The sprite's 16 shorts are 32 bytes; the stream takes 16 bytes, which is 4 words.
    // COMPRESSED_LEN counts bytes while the array bound counts words.
    const std::string compressedLines =
        "#define SHIP_DATA_LZ77 1\n#define SHIP_DATA_COMPRESSED_LEN 16\n"
        "extern const unsigned int ship_data[4];\n";
    // Must stop the test here, since replace throws when it is given npos as its position.
    ASSERT_NE(plain.find(compressedLines), std::string::npos);
    // Putting the plain declaration back must give the uncompressed fixture byte for byte, which
    // shows that no other header line depends on the compression.
    plain.replace(plain.find(compressedLines), compressedLines.size(),
                  "extern const unsigned short ship_data[16];\n");
    EXPECT_EQ(plain, ReadFileBytes(kFixtures + "ships.h"));
}

TEST(CompressedC, LevelMapInRleMatchesTheFixtures) {
    MapEditBuffer engine = MakeEngine(32, 32, 2);
    engine.SetEntry(0, 0, {1, 1, 0});
    engine.SetEntry(1, 0, {0, 0, 1});
    const MapCLayout layout{false, 0, 32, 32, true};
    const std::vector<Sprite> sprites = {MakeSprite(8, 8, true, "", 0),
                                         MakeSprite(8, 8, true, "", 2)};
    const auto settings = Settings("", "level", "bg");
    const MapCData values = MapCValues(engine, layout, sprites);
    const CompressedData data = Compressed(values.values, Compression::Rle);
    EXPECT_EQ(FormatMapHeader(settings, layout, values.values.size(), &data),
              ReadFileBytes(kFixtures + "level_rle.h"));
    EXPECT_EQ(FormatCompressedMapSource(settings, data), ReadFileBytes(kFixtures + "level_rle.c"));
}

// Every format, 16 and 256 colours, text and rotate/scale maps: the array in
// the C decodes to the data's bytes, and the header's constants tell its size
// and format.
TEST(CompressedC, TheArraysDecodeToTheDataInEveryFormat) {
    // The fixed seed gives the same pixels on each run.
    std::minstd_rand random(3);
    SpriteSet sixteen = MakeSet(true, {MakeSprite(32, 32, true, "a", 3), MakeSprite(8, 16, true)});
    SpriteSet wide = MakeSet(false, {MakeSprite(64, 64, false, "b"), MakeSprite(16, 8, false)});
    for (SpriteSet* set : {&sixteen, &wide}) {
        for (int i = 0; i < set->Count(); ++i) {
            Sprite& s = set->At(i);
            // Shapes with runs and repeats, as drawn tiles have.
            for (int y = 0; y < s.GetHeight(); ++y)
                for (int x = 0; x < s.GetWidth(); ++x)
                    s.SetPixel(x, y, (x / 3 + y / 5 + (random() % 9 == 0 ? 1 : 0)) % 7);
        }
    }
    const MapSize rot = MapSizeTable::SizeOf(true, 1);
    MapEditBuffer textEngine = MakeEngine(32, 32, 40);
    MapEditBuffer rotEngine = MakeEngine(rot.width, rot.height, 256);
    rotEngine.SetRotateScale(true);
    // Tile numbers stay in 0 to 39, which matches the 40 tiles made below.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) textEngine.SetEntry(x, y, {(x * y) % 40, 0, 0});
    // Numbers stay below 200, because a rotate/scale map entry on the GBA is a single byte.
    for (int y = 0; y < rot.height; ++y)
        for (int x = 0; x < rot.width; ++x) rotEngine.SetEntry(x, y, {(x + y) % 200, 0, 0});
    const std::vector<Sprite> tiles(40, MakeSprite(8, 8, true, "", 1));

    // One array under test: its name for failure messages, its uncompressed values, and a function
    // that formats the header and the source for a given compressed form. Sets and maps can then
    // go through one loop.
    struct Array {
        std::string what;
        std::vector<uint16_t> values;
        std::function<std::pair<std::string, std::string>(const CompressedData&)> c;
    };
    const auto settings = Settings("", "out", "gfx");
    std::vector<Array> arrays;
    // The functions run after this loop has ended, so each keeps its own copy of the set pointer.
    // The settings are held by reference and outlive them.
    for (const SpriteSet* set : {&sixteen, &wide}) {
        arrays.push_back({set == &sixteen ? "16-colour set" : "256-colour set",
                          SpriteSetDataValues(SpriteSetCSource(*set)), [&, set](const auto& d) {
                              return std::pair{FormatSpriteSetHeader(*set, settings, &d).text,
                                               FormatSpriteSetSource(*set, settings, &d)};
                          }});
    }
    const MapCLayout textLayout{false, 0, 32, 32, true};
    const MapCLayout rotLayout{true, 1, rot.width, rot.height, false};
    for (const auto& [engine, layout] :
         {std::pair{&textEngine, textLayout}, {&rotEngine, rotLayout}}) {
        const MapCData values = MapCValues(*engine, layout, tiles);
        // A refused map has no usable values, so the test stops instead of compressing them.
        ASSERT_FALSE(values.refusal);
        arrays.push_back({layout.rotateScale ? "rotate/scale map" : "text map", values.values,
                          [&, layout](const auto& d) {
                              // The count of values can be 0 here, since the test reads only the
                              // format and the compressed length from this header.
                              return std::pair{FormatMapHeader(settings, layout, 0, &d),
                                               FormatCompressedMapSource(settings, d)};
                          }});
    }
    const std::pair<Compression, const char*> formats[] = {
        {Compression::Lz77, "GFX_DATA_LZ77"},
        {Compression::Rle, "GFX_DATA_RLE"},
        {Compression::Huffman, "GFX_DATA_HUFFMAN"}};
    for (const Array& array : arrays) {
        const std::vector<uint8_t> bytes = LittleEndianBytes(array.values);
        // Gathers the smallest of the three streams, which Auto has to match after the loop.
        size_t smallest = SIZE_MAX;
        for (const auto& [format, define] : formats) {
            SCOPED_TRACE(array.what + " " + std::string(define));
            const CompressedData data = Compressed(array.values, format);
            const auto [header, source] = array.c(data);
            EXPECT_EQ(Defined(header, define), 1);
            EXPECT_EQ(Defined(header, "GFX_DATA_COMPRESSED_LEN"),
                      static_cast<long>(data.bytes.size()));
            const std::vector<uint8_t> stream = StreamOf(source, "gfx");
            // Reading the words back must give the stream's bytes exactly, its padding included.
            EXPECT_EQ(stream, data.bytes);
            std::string error;
            const auto decoded = DecodeBiosStream(stream, error);
            ASSERT_TRUE(decoded.has_value()) << error;
            EXPECT_EQ(*decoded, bytes);
            smallest = std::min(smallest, stream.size());
        }
        EXPECT_EQ(Compressed(array.values, Compression::Auto).bytes.size(), smallest);
        EXPECT_LT(smallest, bytes.size()) << "these arrays compress";
    }
}

TEST(CompressedC, BinaryBesideTheCRawOrCompressed) {
    TempDir dir;
    const SpriteSet set = MakeShipsSet();
    const auto settings = Settings(dir.Path().string() + "/", "ships", "ship");
    const SpriteSetCSource source(set);
    const std::vector<uint16_t> values = SpriteSetDataValues(source);

    // With no compression the binary holds the plain values, and the C files must be the same as
    // without a binary.
    SpriteSetCResult raw = WriteSpriteSetC(source, settings, CDataOptions{Compression::None, true});
    EXPECT_TRUE(SpriteSetCMessages(raw).size() == 1) << "the names notice only";
    EXPECT_EQ(raw.binary, WriteOutcome::Written);
    EXPECT_EQ(raw.binaryPath, dir.File("ship_data.bin"));
    // The C stays today's.
    EXPECT_EQ(ReadFileBytes(dir.File("ships.h")), ReadFileBytes(kFixtures + "ships.h"));
    EXPECT_EQ(ReadFileBytes(dir.File("ships.c")), ReadFileBytes(kFixtures + "ships.c"));
    const std::vector<uint8_t> le = LittleEndianBytes(values);
    // The raw file is the 16-bit values with the low byte first and has no header.
    EXPECT_EQ(ReadFileBytes(dir.File("ship_data.bin")), std::string(le.begin(), le.end()));

    // Writes over the files of the first call, so the reads below see the Huffman output.
    WriteSpriteSetC(source, settings, CDataOptions{Compression::Huffman, true});
    const std::string bin = ReadFileBytes(dir.File("ship_data.bin"));
    // The .bin and the array in the C must be the same stream, so that a program can use either
    // one.
    EXPECT_EQ(std::vector<uint8_t>(bin.begin(), bin.end()),
              StreamOf(ReadFileBytes(dir.File("ships.c")), "ship"));
    // Huffman type bytes are 0x24 and 0x28, so only the high nibble is fixed; the symbol width is
    // left to the encoder.
    EXPECT_EQ(bin[0] & 0xF0, 0x20);
}

// A binary that fails while being written keeps the old C too: a new header
// beside an old binary would name another stream's size.
TEST(CompressedC, FailingBinaryKeepsAllThreeOldFiles) {
    TempDir dir;
    const auto settings = Settings(dir.Path().string() + "/", "ships", "ship");
    // Known old contents make any replaced file show up.
    for (const char* name : {"ships.h", "ships.c", "ship_data.bin"})
        WriteFileBytes(dir.File(name), "old");
    // Only the binary gets the failing stream. The header and source are written to their
    // temporaries without trouble, so finding them old below shows that no file is replaced before
    // all three are complete.
    const TempStreamOpener open = [](const std::string& temp,
                                     const std::string& target) -> std::unique_ptr<std::ostream> {
        if (target.ends_with(".bin")) return std::make_unique<testing::FailingStream>(5);
        return std::make_unique<std::ofstream>(temp, std::ios::binary);
    };
    const SpriteSetCResult result = WriteSpriteSetC(SpriteSetCSource(MakeShipsSet()), settings,
                                                    CDataOptions{Compression::Lz77, true}, open);
    for (const char* name : {"ships.h", "ships.c", "ship_data.bin"})
        EXPECT_EQ(ReadFileBytes(dir.File(name)), "old") << name;
    const std::vector<Message> messages = SpriteSetCMessages(result);
    ASSERT_EQ(messages.size(), 3u);
    // The binary's message comes last, after two others, and names the target path, not the
    // temporary one.
    EXPECT_EQ(messages[2].text, "Failed to write " + dir.File("ship_data.bin"));
}

TEST(CompressedC, MapWriterCompressesAndRefusesAsBefore) {
    TempDir dir;
    const auto settings = Settings(dir.Path().string() + "/", "level", "bg");
    MapEditBuffer engine = MakeEngine(32, 32, 2000);
    const MapCLayout layout{false, 0, 32, 32, true};
    const MapCResult written =
        WriteMapC(settings, engine, layout, {}, CDataOptions{Compression::Auto, true});
    EXPECT_TRUE(MapCMessages(written).empty());
    const std::string bin = ReadFileBytes(dir.File("bg_data.bin"));
    EXPECT_EQ(std::vector<uint8_t>(bin.begin(), bin.end()),
              StreamOf(ReadFileBytes(dir.File("level.c")), "bg"));
    // 32 by 32 entries make 1024. This constant counts the uncompressed entries even though the
    // array holds a compressed stream.
    EXPECT_EQ(Defined(ReadFileBytes(dir.File("level.h")), "BG_DATA_LEN"), 1024);

    // A text map entry has 10 bits for the tile number, so 1023 is the highest and 1500 cannot be
    // stored.
    engine.SetEntry(3, 4, {1500, 0, 0});
    const MapCResult refused = WriteMapC(Settings(dir.Path().string() + "/", "other", "o"), engine,
                                         layout, {}, CDataOptions{Compression::Lz77, true});
    ASSERT_TRUE(refused.refusal.has_value());
    // The refusal must come before any output, so neither the header nor the binary may exist.
    EXPECT_FALSE(std::filesystem::exists(dir.File("other.h")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("o_data.bin")));
}

}  // namespace
}  // namespace tilvane
