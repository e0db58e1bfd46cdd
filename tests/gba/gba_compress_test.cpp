// The compressed C decompressed by the BIOS (the emulator's own
// decompression calls) straight into video memory shows the same frame as
// the uncompressed C, and writes nothing past the sizes it declares; a
// stream that breaks either is caught.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "codegen/map_c.h"
#include "codegen/sprite_set_c.h"
#include "core/map/map_size_table.h"
#include "gba/gba_rom_builder.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::GbaFrame;
using testing::GbaSession;
using testing::TempDir;

// Where compressed_display.c puts each array.
constexpr uint32_t kVramTiles = 0x06000000;
constexpr uint32_t kVramMap = 0x06008000;
constexpr uint32_t kWorkTiles = 0x02008000;
constexpr uint32_t kWorkMap = 0x02020000;
constexpr uint32_t kDone = 0x02000000;
// Bytes past an array that must still hold the fill.
constexpr size_t kGuard = 8;

using Bytes = std::vector<uint8_t>;

// A set and a map that use every tile, with runs and repeats as drawn
// tiles have (a copy from the byte before would be the obvious choice).
struct Scene {
    SpriteSet set;
    MapEditBuffer engine;
    MapCLayout layout;
    std::vector<Sprite> sprites;

    Bytes Tiles() const { return LittleEndianBytes(SpriteSetDataValues(SpriteSetCSource(set))); }
    Bytes Map() const { return LittleEndianBytes(MapCValues(engine, layout, sprites).values); }
};

Scene MakeScene(bool sixteen) {
    Scene scene;
    scene.set.is16Colour = sixteen ? 1 : 0;
    scene.set.palette = MakeInitialPalette();
    for (int i = 1; i < 256; ++i)
        scene.set.palette[static_cast<size_t>(i)] = {(i * 7) % 32, (i * 13 + 5) % 32,
                                                     (i * 3 + 9) % 32};
    const int tiles = sixteen ? 24 : 40;
    for (int t = 0; t < tiles; ++t) {
        Sprite s;
        s.SetColourMode(sixteen);
        s.SetSize(8, 8);
        if (sixteen) s.SetBank(t % 3);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Solid bands, a diagonal and a few single pixels.
                int colour = (y / 3 + t) % (sixteen ? 16 : 256);
                if (x == y) colour = (t * 5 + 1) % (sixteen ? 16 : 256);
                if ((x * 7 + y * 3 + t) % 17 == 0) colour = (x + t) % (sixteen ? 16 : 256);
                if (t % 4 == 0 && y < 4) colour = 0;
                s.SetPixel(x, y, colour);
            }
        }
        scene.sprites.push_back(s);
        scene.set.Append(s);
    }
    const MapSize size = MapSizeTable::SizeOf(!sixteen, sixteen ? 0 : 1);
    scene.layout = {!sixteen, sixteen ? 0 : 1, size.width, size.height, sixteen};
    scene.engine.ReplaceMap(size.width, size.height,
                            std::vector<MapEntry>(static_cast<size_t>(size.width * size.height)));
    scene.engine.SetTileCount(tiles);
    scene.engine.SetRotateScale(!sixteen);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const int tile = (x / 2 + y * 3) % tiles;
            const bool flips = sixteen && (x + y) % 5 == 0;
            scene.engine.SetEntry(
                x, y, {tile, static_cast<uint8_t>(flips), static_cast<uint8_t>(y % 2 && flips)});
        }
    }
    return scene;
}

// The C of one run: written by the writers with options, or each array a
// stream of the test's own.
struct RunC {
    CompressedData tiles;
    CompressedData map;
    std::optional<CDataOptions> options;
};

std::optional<std::string> BuildRom(const Scene& scene, const RunC& c, const std::string& folder,
                                    std::string& error) {
    const CSourceSettings tiles{folder + "/", "tiles", "gfx"};
    const CSourceSettings map{folder + "/", "map", "map"};
    const std::vector<uint16_t> mapValues =
        MapCValues(scene.engine, scene.layout, scene.sprites).values;
    if (c.options) {
        const SpriteSetCResult set =
            WriteSpriteSetC(SpriteSetCSource(scene.set), tiles, *c.options);
        const MapCResult written =
            WriteMapC(map, scene.engine, scene.layout, scene.sprites, *c.options);
        if (!SpriteSetCMessages(set).empty() || !MapCMessages(written).empty()) {
            error = "the C was not written";
            return std::nullopt;
        }
        return testing::CompileRom("compressed_display.c", {"tiles.c", "map.c"}, "compressed",
                                   folder, error);
    }
    std::ofstream(CHeaderPath(tiles)) << FormatSpriteSetHeader(scene.set, tiles, &c.tiles).text;
    std::ofstream(CSourcePath(tiles)) << FormatSpriteSetSource(scene.set, tiles, &c.tiles);
    std::ofstream(CHeaderPath(map)) << FormatMapHeader(map, scene.layout, mapValues.size(), &c.map);
    std::ofstream(CSourcePath(map))
        << (c.map.format == Compression::None ? FormatMapSource(map, mapValues)
                                              : FormatCompressedMapSource(map, c.map));
    return testing::CompileRom("compressed_display.c", {"tiles.c", "map.c"}, "compressed", folder,
                               error);
}

Bytes ReadBytes(GbaSession& gba, uint32_t address, size_t count) {
    Bytes bytes;
    for (size_t i = 0; i < count; i += 2) {
        const uint16_t value = gba.Read16(address + static_cast<uint32_t>(i));
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    return bytes;
}

struct Shown {
    GbaFrame frame;
    std::string memoryFault;  // empty when every array is whole and nothing lies past it
};

std::optional<Shown> Show(const Scene& scene, const RunC& c, std::string& error) {
    TempDir dir;
    const auto rom = BuildRom(scene, c, dir.Path().string(), error);
    if (!rom) return std::nullopt;
    const auto gba = GbaSession::Open(*rom, error);
    if (!gba) return std::nullopt;
    for (int frames = 0; gba->Read16(kDone) != 1; ++frames) {
        if (frames == 600) {
            error = "the display program did not finish";
            return std::nullopt;
        }
        gba->RunFrames(1);
    }
    gba->RunFrames(2);
    Shown shown{gba->Frame(), {}};
    const struct {
        const char* what;
        uint32_t address;
        Bytes data;
    } arrays[] = {{"tiles in video memory", kVramTiles, scene.Tiles()},
                  {"map in video memory", kVramMap, scene.Map()},
                  {"tiles in work memory", kWorkTiles, scene.Tiles()},
                  {"map in work memory", kWorkMap, scene.Map()}};
    for (const auto& a : arrays) {
        Bytes expected = a.data;
        expected.insert(expected.end(), kGuard, 0xA5);
        const Bytes read = ReadBytes(*gba, a.address, expected.size());
        for (size_t i = 0; i < expected.size() && shown.memoryFault.empty(); ++i) {
            if (read[i] == expected[i]) continue;
            shown.memoryFault = std::string(a.what) + ": byte " + std::to_string(i) +
                                (i < a.data.size() ? " differs" : " past the data was written");
        }
    }
    return shown;
}

int DifferentPixels(const GbaFrame& a, const GbaFrame& b) {
    int different = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const auto& p = a.pixels[i];
        const auto& q = b.pixels[i];
        different += p.red != q.red || p.green != q.green || p.blue != q.blue;
    }
    return different;
}

// An LZ77 stream that copies runs from the byte just before, as an encoder
// without the VRAM rule would.
Bytes Lz77WithDistanceOne(const Bytes& data, int& distanceOneCopies) {
    Bytes stream;
    AppendBiosHeader(stream, 0x10, data.size());
    size_t flagAt = 0;
    int blocks = 8;
    for (size_t i = 0; i < data.size();) {
        if (blocks == 8) {
            flagAt = stream.size();
            stream.push_back(0);
            blocks = 0;
        }
        size_t run = 0;
        while (i > 0 && i + run < data.size() && run < 18 && data[i + run] == data[i - 1]) ++run;
        if (run >= 3) {
            stream[flagAt] = static_cast<uint8_t>(stream[flagAt] | (0x80 >> blocks));
            stream.push_back(static_cast<uint8_t>((run - 3) << 4));
            stream.push_back(0);  // distance 1
            ++distanceOneCopies;
            i += run;
        } else {
            stream.push_back(data[i++]);
        }
        ++blocks;
    }
    PadToWord(stream);
    return stream;
}

CompressedData Encoded(const Bytes& data, Compression format) {
    return *Compress(data, format);
}

// The declared size one too large: the call decodes one byte more than the
// data holds.
CompressedData SizeOneTooLarge(CompressedData data) {
    const uint32_t size = data.bytes[1] | data.bytes[2] << 8 | data.bytes[3] << 16;
    data.bytes[1] = static_cast<uint8_t>((size + 1) & 0xFF);
    data.bytes[2] = static_cast<uint8_t>((size + 1) >> 8 & 0xFF);
    data.bytes[3] = static_cast<uint8_t>((size + 1) >> 16 & 0xFF);
    return data;
}

class GbaCompress : public ::testing::TestWithParam<bool> {};

TEST_P(GbaCompress, EveryFormatShowsTheUncompressedFrameAndWritesNoFurther) {
    const Scene scene = MakeScene(GetParam());
    std::string error;
    const RunC plainC{{Compression::None, scene.Tiles()}, {Compression::None, scene.Map()}, {}};
    const auto plain = Show(scene, plainC, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->memoryFault, "");
    // The frame shows the tiles, not a blank screen that any run would match.
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& p : plain->frame.pixels) colours.insert({p.red, p.green, p.blue});
    EXPECT_GE(colours.size(), 12u);
    for (const Compression format : {Compression::Lz77, Compression::Rle, Compression::Huffman}) {
        SCOPED_TRACE(std::string(CompressionName(format)));
        const RunC c{{}, {}, CDataOptions{format, false}};
        const auto shown = Show(scene, c, error);
        ASSERT_TRUE(shown) << error;
        EXPECT_EQ(shown->memoryFault, "");
        EXPECT_EQ(DifferentPixels(shown->frame, plain->frame), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, GbaCompress, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? "SixteenColoursTextMap" : "TwoFiftySixColoursRotateScaleMap";
});

// The checks above fail on the faults they are there for.
TEST(GbaCompressMutations, ADistanceOneCopyIntoVideoMemoryIsCaught) {
    const Scene scene = MakeScene(true);
    int copies = 0;
    RunC c;
    c.tiles = {Compression::Lz77, Lz77WithDistanceOne(scene.Tiles(), copies)};
    c.map = Encoded(scene.Map(), Compression::Lz77);
    ASSERT_GT(copies, 0);
    std::string error;
    const RunC plainC{{Compression::None, scene.Tiles()}, {Compression::None, scene.Map()}, {}};
    const auto plain = Show(scene, plainC, error);
    ASSERT_TRUE(plain) << error;
    const auto shown = Show(scene, c, error);
    ASSERT_TRUE(shown) << error;
    EXPECT_NE(shown->memoryFault.find("tiles in video memory: byte"), std::string::npos)
        << shown->memoryFault;
    EXPECT_GT(DifferentPixels(shown->frame, plain->frame), 0);
}

TEST(GbaCompressMutations, ASizeFieldOneTooLargeIsCaught) {
    const Scene scene = MakeScene(true);
    for (const Compression format : {Compression::Lz77, Compression::Rle, Compression::Huffman}) {
        SCOPED_TRACE(std::string(CompressionName(format)));
        for (const bool onTiles : {true, false}) {
            RunC c{Encoded(scene.Tiles(), format), Encoded(scene.Map(), format), {}};
            CompressedData& mutated = onTiles ? c.tiles : c.map;
            mutated = SizeOneTooLarge(mutated);
            std::string error;
            const auto shown = Show(scene, c, error);
            ASSERT_TRUE(shown) << error;
            EXPECT_NE(shown->memoryFault.find("past the data was written"), std::string::npos)
                << (onTiles ? "tiles: " : "map: ") << shown->memoryFault;
        }
    }
}

}  // namespace
}  // namespace tilvane
