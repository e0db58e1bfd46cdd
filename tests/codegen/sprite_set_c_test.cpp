/*
 * Checks the C text made from a sprite set, both as strings and as files on disk. The formatting
 * tests build small sets, format them and compare values worked out by hand or fixture files. The
 * writing tests pass the same sets to WriteSpriteSetC, some with an opener that fails for one
 * file, then look at the folder and at the messages made from the result. Header and source are
 * treated as a pair: either both are replaced or both old files stay. Identifier, header guard,
 * directory and text buffer helpers are tested on their own.
 */
#include "codegen/sprite_set_c.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "codegen/c_test_sets.h"
#include "support/failing_stream.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using ::testing::HasSubstr;
using testing::MakeSet;
using testing::MakeShipsSet;
using testing::MakeSprite;
using ::testing::Not;
using testing::ReadFileBytes;
using testing::Settings;
using testing::TempDir;
using testing::WriteFileBytes;

// The build has to define TILVANE_TEST_DATA_DIR; the expected ships.h and ships.c are read from
// below it.
const std::string kFixtures = std::string(TILVANE_TEST_DATA_DIR) + "/codegen/fixtures/";

// getline drops the line ends and yields no extra empty line after a final newline, so the size of
// the result is the number of written lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The hexadecimal values of a data text, in order.
std::vector<unsigned> Values(const std::string& data) {
    std::vector<unsigned> values;
    // Takes exactly four digits after each 0x, so 0x3412 gives 0x3412 whatever follows it. Text
    // without 0x, such as the object comments, is passed over, but a name containing 0x would be
    // read as a value.
    for (size_t at = data.find("0x"); at != std::string::npos; at = data.find("0x", at + 1))
        values.push_back(static_cast<unsigned>(std::stoul(data.substr(at + 2, 4), nullptr, 16)));
    return values;
}

// The text between the first occurrence of from and the next of to.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    // A missing start gives an empty string, so a comparison with real content fails instead of
    // throwing.
    if (start == std::string::npos) return {};
    const size_t end = text.find(to, start + from.size());
    // When the closing text is missing, end is npos and the length becomes huge; substr then cuts
    // it to the rest of the text.
    return text.substr(start + from.size(), end - start - from.size());
}

// The formatted strings are compared with the fixtures first, then the written files, so a
// difference that appears only in the second half comes from the writing and not from the
// formatting.
TEST(SpriteSetC, WorkedExampleMatchesTheFixturesByteForByte) {
    const SpriteSet set = MakeShipsSet();
    const auto settings = Settings("", "ships", "ship");
    const SpriteSetHeaderText header = FormatSpriteSetHeader(set, settings);
    EXPECT_EQ(header.text, ReadFileBytes(kFixtures + "ships.h"));
    // One flag covers the whole set; it is what later turns into the single notice, whatever the
    // number of changed names.
    EXPECT_TRUE(header.namesChanged);
    EXPECT_EQ(FormatSpriteSetSource(set, settings), ReadFileBytes(kFixtures + "ships.c"));

    // The directory is put directly before the file name, hence the added slash.
    TempDir dir;
    const SpriteSetCResult result =
        WriteSpriteSetC(set, Settings(dir.Path().string() + "/", "ships", "ship"));
    EXPECT_TRUE(result.HeaderWritten());
    EXPECT_TRUE(result.SourceWritten());
    EXPECT_TRUE(result.namesChanged);
    EXPECT_EQ(ReadFileBytes(dir.File("ships.h")), ReadFileBytes(kFixtures + "ships.h"));
    EXPECT_EQ(ReadFileBytes(dir.File("ships.c")), ReadFileBytes(kFixtures + "ships.c"));
    EXPECT_EQ(
        SpriteSetCMessages(result),
        (std::vector<Message>{{"Some sprite names were changed\nto make them valid identifiers.",
                               "Notice", MessageIcon::Warning}}));
}

// With 256 colours a pixel is one byte and a value holds two, the left pixel in the low byte. A
// tile is 64 pixels, so it takes 32 values, and a sprite of 16 x 16 takes 128.
TEST(SpriteSetC, TwoHundredFiftySixColours) {
    Sprite big = MakeSprite(16, 16, false, "big");
    big.SetPixel(0, 0, 0x12);
    big.SetPixel(1, 0, 0x34);
    big.SetPixel(7, 0, 0xFF);
    big.SetPixel(8, 0, 0xAB);  // first pixel of the top right tile
    Sprite small = MakeSprite(8, 8, false, "small");
    const SpriteSet set = MakeSet(false, {big, small});

    const std::string data = FormatSpriteData(big);
    // Pixels 0x12 and 0x34 make 0x3412. Pixel 7 is the right one of the fourth pair, so 0xFF lands
    // in the high byte as 0xff00. Eight values on a line are two rows of one tile.
    EXPECT_EQ(Lines(data)[0], "0x3412,0x0000,0x0000,0xff00,0x0000,0x0000,0x0000,0x0000,");
    const auto values = Values(data);
    ASSERT_EQ(values.size(), 16u * 16u / 2u);
    EXPECT_EQ(values[32], 0x00ABu) << "the top right tile follows the top left one";
    EXPECT_EQ(Lines(data).size(), 128u / 8u);

    const auto settings = Settings("", "gfx", "Obj");
    const std::string header = FormatSpriteSetHeader(set, settings).text;
    EXPECT_THAT(header, HasSubstr("#define OBJ_PAL256 1\n\n"));
    // The length counts 16-bit values over the whole set: 128 for the big sprite and 32 for the
    // small one.
    EXPECT_THAT(header, HasSubstr("#define OBJ_DATA_LEN 160\n"
                                  "extern const unsigned short Obj_data[160];\n"));
    EXPECT_THAT(header,
                HasSubstr("#define OBJ_NO 2\nextern const GFXInfoType Obj_info[OBJ_NO];\n"));
    const std::string source = FormatSpriteSetSource(set, settings);
    EXPECT_THAT(source,
                HasSubstr("const unsigned short Obj_data[160]=\n{\n/* Object 1 */\n0x3412,"));
    // The second field is the sprite's start in units of 16 values, even with 256 colours: the
    // small sprite begins after 128 values, and 128 / 16 is 8. Counting whole 64-byte tiles would
    // give 4.
    EXPECT_THAT(source, HasSubstr("const GFXInfoType Obj_info[2]=\n{\n"
                                  "/* Object 1 */\n{0,0,16,16,0,1},\n"
                                  "/* Object 2 */\n{0,8,8,8,0,0},\n};\n"));
}

// With 16 colours a value holds four pixels, the leftmost in the lowest nibble. A tile row is two
// values and a tile 16, so the four tiles start at values 0, 16, 32 and 48.
TEST(SpriteSetC, SixteenColourTilesRunLeftToRightThenDown) {
    Sprite s = MakeSprite(16, 16, true);
    s.SetPixel(0, 0, 1);   // top left
    s.SetPixel(15, 0, 2);  // top right, last pixel of its row
    s.SetPixel(0, 8, 3);   // bottom left
    s.SetPixel(9, 15, 4);  // bottom right, last row
    const std::string data = FormatSpriteData(s);
    const auto values = Values(data);
    ASSERT_EQ(values.size(), 64u);
    std::vector<unsigned> expected(64, 0);
    expected[0] = 0x0001;
    // Pixel 15 is pixel 7 of the second tile: the second value of its first row, in the highest
    // nibble, so 2 becomes 0x2000.
    expected[16 + 1] = 0x2000;
    expected[32] = 0x0003;
    // Pixel (9, 15) is column 1, row 7 of the fourth tile. Seven rows of two values put it at 48 +
    // 14, and the second nibble turns 4 into 0x0040.
    expected[48 + 14] = 0x0040;
    EXPECT_EQ(values, expected);
    const auto lines = Lines(data);
    ASSERT_EQ(lines.size(), 8u);
    // Each value is seven characters with its comma, and a line holds eight without spaces between
    // them.
    for (const auto& line : lines) EXPECT_EQ(line.size(), 8u * 7u) << line;
    EXPECT_EQ(data.back(), '\n');
}

TEST(SpriteSetC, SixteenColourPixelsKeepTheirLowNibble) {
    Sprite s = MakeSprite(8, 8, true);
    // 0x37 is cut to 7 and 0xF2 to 2, giving 0x0027. Without the cut, the upper bits of one pixel
    // would run into the nibble of the next.
    s.SetPixel(0, 0, 0x37);  // only a damaged file holds such a pixel
    s.SetPixel(1, 0, 0xF2);
    EXPECT_EQ(Lines(FormatSpriteData(s))[0].substr(0, 7), "0x0027,");
}

// The numbers other outputs take (compressed data, the preview) are the values
// of the text, for both modes and a tile past a damaged file's image.
TEST(SpriteSetC, ValuesAreTheDataText) {
    for (const bool sixteen : {true, false}) {
        Sprite s = MakeSprite(16, 32, sixteen);
        // The factors give neighbouring pixels different values in both directions, so swapped
        // rows, columns or tiles would show. The mask keeps the pixels within the 16 or 256
        // colours of the mode.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                s.SetPixel(x, y, static_cast<uint8_t>((x * 7 + y * 13) & (sixteen ? 15 : 255)));
        const auto numbers = SpriteValues(s);
        const auto text = Values(FormatSpriteData(s));
        EXPECT_EQ(std::vector<unsigned>(numbers.begin(), numbers.end()), text) << sixteen;
    }
}

// Red takes the lowest five bits, green the next five and blue the five above. {23, 4, 5} is 23 +
// 4 * 32 + 5 * 1024 = 5271, which is 0x1497.
TEST(SpriteSetC, PaletteColoursKeepFiveBitsAComponent) {
    SpriteSet set = MakeSet(true, {MakeSprite(8, 8, true)});
    // Both values pass 31: 33 keeps 1 and 63 keeps 31, so the colour is 0x7c01. The extra bit of
    // 33 must not reach green.
    set.palette[0] = {33, 0, 63};
    set.palette[7] = {23, 4, 5};
    set.palette[255] = {31, 31, 31};
    const std::string palette =
        Between(FormatSpriteSetSource(set, Settings("", "a", "a")), "_pal[256]=\n{\n", "};");
    const auto lines = Lines(palette);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], "0x7c01, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x1497,");
    EXPECT_EQ(lines[31], "0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x7fff,");
}

// The last two fields code the size: the first is 0 for square, 1 for wide and 2 for tall, and the
// second picks the size within that shape. The start field adds up the tiles before each sprite:
// 4, then 4 + 4 = 8, then 8 + 64 = 72.
TEST(SpriteSetC, ShapeCodesAndTileNumbers) {
    const SpriteSet set = MakeSet(true, {MakeSprite(32, 8, true, "", 3), MakeSprite(8, 32, true),
                                         MakeSprite(64, 64, true), MakeSprite(16, 8, true)});
    const std::string info =
        Between(FormatSpriteSetSource(set, Settings("", "a", "a")), "_info[4]=\n{\n", "};");
    EXPECT_EQ(info,
              "/* Object 1 */\n{3,0,32,8,1,1},\n"
              "/* Object 2 */\n{0,4,8,32,2,1},\n"
              "/* Object 3 */\n{0,8,64,64,0,3},\n"
              "/* Object 4 */\n{0,72,16,8,1,0},\n");
}

TEST(SpriteSetC, SizeOutsideTheTableIsPaddedToWholeTiles) {
    // Only a damaged file gives a sprite of 12 x 8; its declared length must
    // still match the values written, or the C does not compile.
    Sprite odd = MakeSprite(12, 8, false);
    // Twelve pixels need two tiles, so the block is 16 wide. Pixel 11 is the last one inside the
    // image and pixel 12 the first one in the padding.
    odd.SetPixel(11, 0, 5);
    odd.SetPixel(12, 0, 9);  // in the block but outside the image
    const SpriteSet set = MakeSet(false, {odd, MakeSprite(8, 8, false)});
    const auto settings = Settings("", "a", "a");
    const std::string source = FormatSpriteSetSource(set, settings);
    const auto values = Values(Between(source, "_data[", "};"));
    // Two tiles of 32 values for the odd sprite and one for the plain sprite; the header must
    // declare the same 96.
    ASSERT_EQ(values.size(), 64u + 32u);
    EXPECT_EQ(values[32 + 1], 0x0500u) << "pixel 11 is pixel 3 of the second tile";
    // The 9 at pixel 12 would sit in the low byte here; padding is written as zero whatever the
    // block holds.
    EXPECT_EQ(values[32 + 2], 0x0000u);
    EXPECT_THAT(FormatSpriteSetHeader(set, settings).text, HasSubstr("_DATA_LEN 96\n"));
    EXPECT_THAT(source, HasSubstr("_data[96]=\n"));
    // The next sprite starts after the padded 64 values, at 64 / 16 = 4. A size that has no code
    // of its own is written as 0,0.
    EXPECT_THAT(source, HasSubstr("{0,0,12,8,0,0},\n/* Object 2 */\n{0,4,8,8,0,0},\n"));
}

// Leading underscores go first, then a space becomes an underscore and other characters that do
// not fit are dropped, and a leading digit gets an underscore. So " x" keeps its new underscore as
// _X, while "_hero" loses its own. Turning letters into capitals does not count as a change, and
// neither does an empty name; "_2nd" does count, although it ends up looking the same.
TEST(SpriteIdentifier, NamesBecomeIdentifiers) {
    const struct {
        const char* name;
        const char* identifier;
        bool changed;
    } cases[] = {
        {"_hero", "HERO", true}, {"hero 2", "HERO_2", true},
        {"a-b", "AB", true},     {"boss_1", "BOSS_1", false},
        {"", "", false},         {"___", "", true},
        {"2nd", "_2ND", true},   {"_2nd", "_2ND", true},
        {" x", "_X", true},      {"a__b_", "A__B_", false},
        {"Ship", "SHIP", false}, {"\xC3\xA9t\xC3\xA9", "T", true},
        {"-", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeSpriteIdentifier(c.name), (SpriteIdentifier{c.identifier, c.changed}))
            << '"' << c.name << '"';
    }
}

// A name line carries the sprite's index in the set. Sprites left without an identifier get no
// line but still use up their number, so HERO is 3 and not 1.
TEST(SpriteSetC, NameLinesCountFromZeroAndObjectsFromOne) {
    SpriteSet set = MakeSet(true, {MakeSprite(8, 8, true, ""), MakeSprite(8, 8, true, "boss_1"),
                                   MakeSprite(8, 8, true, "___"), MakeSprite(8, 8, true, "hero")});
    const auto settings = Settings("", "a", "a");
    const SpriteSetHeaderText header = FormatSpriteSetHeader(set, settings);
    EXPECT_THAT(header.text, HasSubstr("extern const unsigned short a_data[64];\n\n"
                                       "/* Sprite names\n*/\n#define BOSS_1 1\n#define HERO 3\n\n"
                                       "#ifndef GFXINFOTYPE\n"));
    EXPECT_TRUE(header.namesChanged) << "___ changed";
    const std::string source = FormatSpriteSetSource(set, settings);
    EXPECT_THAT(source, HasSubstr("/* Object 4 */\n{0,3,8,8,0,0},\n"));
    EXPECT_THAT(source, Not(HasSubstr("/* Object 0 */")));

    // With the unusable name cleared, what is left differs from its identifier at most in
    // capitals, and the flag drops.
    set.At(2).SetName("");
    set.At(3).SetName("HERO");
    EXPECT_FALSE(FormatSpriteSetHeader(set, settings).namesChanged);

    // One sprite has no name and the other loses its whole name. The comment block is then left
    // out too, not written empty.
    const SpriteSet unnamed = MakeSet(true, {MakeSprite(8, 8, true), MakeSprite(8, 8, true, "__")});
    const std::string bare = FormatSpriteSetHeader(unnamed, settings).text;
    EXPECT_THAT(bare, Not(HasSubstr("Sprite names")));
    EXPECT_THAT(bare,
                HasSubstr("extern const unsigned short a_data[32];\n\n#ifndef GFXINFOTYPE\n"));
}

// Unlike a sprite name, a file name has its unfitting characters replaced and not dropped:
// player-ship gives PLAYER_SHIP_H, where the sprite a-b gives AB.
TEST(COutputFiles, HeaderGuardIsAnIdentifierAndUnchangedForOneThatIs) {
    const std::pair<std::string, std::string> cases[] = {
        {"ships", "SHIPS_H"},
        {"Gfx_256", "GFX_256_H"},
        {"player-ship", "PLAYER_SHIP_H"},
        {"my sprites.v2", "MY_SPRITES_V2_H"},
        {"2nd", "_2ND_H"},
        {"\xc3\xa4rger", "_RGER_H"},  // one '_' for the two bytes of one character
    };
    for (const auto& [fileName, guard] : cases) {
        EXPECT_EQ(HeaderGuardMacro(fileName), guard) << fileName;
        const std::string header =
            FormatSpriteSetHeader(MakeShipsSet(), Settings("", fileName, "ship")).text;
        // The text up to the first blank line is compared whole, so nothing may come before the
        // guard, and both of its lines must use the same macro.
        EXPECT_EQ(header.substr(0, header.find("\n\n")), "#ifndef " + guard + "\n#define " + guard)
            << fileName;
    }
}

// The result runs up to and including the last separator, so a file name can be added directly. A
// slash counts when the path has no backslash at all; a path without either gives an empty
// directory.
TEST(COutputFiles, DirectoryOfPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\games\\ships.tlx", "C:\\games\\"},
        {"/home/me/ships.tlx", "/home/me/"},
        {"ships.tlx", ""},
        {"", ""},
        {"/", "/"},
        {"C:\\ships.tlx", "C:\\"},
        {"a/b\\c/d.tlx", "a/b\\"},  // the backslash is looked for first
        {"dir/", "dir/"},
    };
    for (const auto& [path, directory] : cases) EXPECT_EQ(DirectoryOfPath(path), directory) << path;
}

// Opens a failing stream for the temporary file of the one target whose
// extension is given, and a real file for the other.
TempStreamOpener FailFor(const std::string& extension, std::streamsize limit) {
    // The extension is captured by copy, because the opener is used after the string passed in may
    // be gone.
    return
        [=](const std::string& temp, const std::string& target) -> std::unique_ptr<std::ostream> {
            // The target decides, since that is the name with the known extension; the file really
            // opened is the temporary one.
            if (target.ends_with(extension)) {
                // A negative limit gives no stream, which is reported as a file that cannot be
                // created. Zero or more gives a stream that opens and fails later, which is
                // reported as a failed write.
                if (limit < 0) return nullptr;
                return std::make_unique<testing::FailingStream>(limit);
            }
            return std::make_unique<std::ofstream>(temp, std::ios::binary);
        };
}

TEST(SpriteSetC, HeaderThatCannotBeCreatedGivesNoNoticeAndNeitherIsReplaced) {
    TempDir dir;
    const auto settings = Settings(dir.Path().string() + "/", "ships", "ship");
    // The source itself meets no error here. It is held back because of the header, and so it is
    // reported as not written instead of not created.
    SpriteSetCResult result = WriteSpriteSetC(MakeShipsSet(), settings, FailFor(".h", -1));
    EXPECT_FALSE(result.HeaderWritten());
    EXPECT_FALSE(result.SourceWritten());
    EXPECT_FALSE(result.namesChanged);
    EXPECT_FALSE(std::filesystem::exists(dir.File("ships.h")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("ships.c")));
    const std::vector<Message> messages{
        {"Failed to create header file", "Error", MessageIcon::Error},
        {"Failed to write source file", "Error", MessageIcon::Error}};
    EXPECT_EQ(SpriteSetCMessages(result), messages);

    // The second round starts with an old source in place, to show that it survives and not just
    // that no new one appears.
    WriteFileBytes(dir.File("ships.c"), "previous source");
    result = WriteSpriteSetC(MakeShipsSet(), settings, FailFor(".h", -1));
    EXPECT_EQ(ReadFileBytes(dir.File("ships.c")), "previous source");
    EXPECT_EQ(SpriteSetCMessages(result), messages);
    // ships.c is the one entry that may remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file is left";
}

// A new header beside an old source would still compile and read past the
// old array: a write failing in either file replaces neither.
TEST(SpriteSetC, WriteFailingMidwayInEitherFileKeepsBothOldFiles) {
    // Each file in turn is the failing one. Both texts must be longer than 100 bytes, or the
    // stream would take them whole and the test would see a success.
    for (const std::string extension : {".h", ".c"}) {
        TempDir dir;
        const auto settings = Settings(dir.Path().string() + "/", "ships", "ship");
        WriteFileBytes(dir.File("ships.h"), "previous header");
        WriteFileBytes(dir.File("ships.c"), "previous source");
        const SpriteSetCResult result =
            WriteSpriteSetC(MakeShipsSet(), settings, FailFor(extension, 100));
        EXPECT_EQ(ReadFileBytes(dir.File("ships.h")), "previous header") << extension;
        EXPECT_EQ(ReadFileBytes(dir.File("ships.c")), "previous source") << extension;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
            << "no temporary file is left";
        EXPECT_FALSE(result.HeaderWritten());
        EXPECT_FALSE(result.SourceWritten());
        EXPECT_FALSE(result.namesChanged) << "no notice for a header not written";
        // The messages are the same for both extensions: the file that failed and the one held
        // back both count as not written.
        EXPECT_EQ(
            SpriteSetCMessages(result),
            (std::vector<Message>{{"Failed to write header file", "Error", MessageIcon::Error},
                                  {"Failed to write source file", "Error", MessageIcon::Error}}))
            << extension;
    }
}

TEST(SpriteSetC, PipeUnderTheHeaderNameIsLeftAloneAndTheSourceNotReplaced) {
    TempDir dir;
    // Opening a pipe for writing waits until somebody reads from it, so a writer that opened this
    // one would hang the test.
    ASSERT_EQ(::mkfifo(dir.File("ships.h").c_str(), 0600), 0);
    WriteFileBytes(dir.File("ships.c"), "previous source");
    const SpriteSetCResult result =
        WriteSpriteSetC(MakeShipsSet(), Settings(dir.Path().string() + "/", "ships", "ship"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File("ships.h")));
    EXPECT_EQ(ReadFileBytes(dir.File("ships.c")), "previous source");
    // The reason is added to the header's message alone; the source was held back and gets the
    // plain text.
    EXPECT_EQ(SpriteSetCMessages(result),
              (std::vector<Message>{{"Failed to create header file\nIt is not a plain file (a "
                                     "device or a pipe), so it was left alone.",
                                     "Error", MessageIcon::Error},
                                    {"Failed to write source file", "Error", MessageIcon::Error}}));
}

// The source goes into its file in parts as it is made; several parts make the whole text.
TEST(SpriteSetC, SourceOfManyPartsIsWrittenWhole) {
    SpriteSet set = MakeSet(false, {});
    // A sprite of 64 x 64 gives 2048 values of seven characters, over 14000 in all, so 300 of them
    // make more than four million characters.
    for (int i = 0; i < 300; ++i) {
        Sprite s = MakeSprite(64, 64, false, std::string("s").append(std::to_string(i)));
        // Adding i makes neighbouring sprites differ, so a part that is lost, doubled or out of
        // order changes the text.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) s.SetPixel(x, y, (x * 3 + y * 5 + i) & 0xFF);
        set.Append(s);
    }
    const std::string whole = FormatSpriteSetSource(set, Settings("", "big", "big"));
    // Without this the text might fit into one part and the test would prove nothing about joining
    // them.
    ASSERT_GT(whole.size(), 3 * CTextBuffer::kChunkSize);

    TempDir dir;
    const SpriteSetCResult result =
        WriteSpriteSetC(set, Settings(dir.Path().string() + "/", "big", "big"));
    ASSERT_TRUE(result.HeaderWritten() && result.SourceWritten());
    EXPECT_EQ(ReadFileBytes(dir.File("big.c")), whole);
    EXPECT_EQ(ReadFileBytes(dir.File("big.h")),
              FormatSpriteSetHeader(set, Settings("", "big", "big")).text);
}

TEST(CTextBuffer, HandsOnFullPartsAtSpillAndTheRestAtFlush) {
    std::vector<std::string> parts;
    // The text is copied into a string because a string_view does not own its characters, and the
    // buffer is emptied afterwards.
    CTextBuffer out([&](std::string_view part) { parts.emplace_back(part); });
    // One character short of a part, so that Spill has to hold it back.
    out.Append(std::string(CTextBuffer::kChunkSize - 1, 'a'));
    out.Spill();
    EXPECT_TRUE(parts.empty()) << "not yet a whole part";
    out.Append("bc");
    out.Spill();
    ASSERT_EQ(parts.size(), 1u);
    // Spill hands on all that is buffered and does not cut at the part size: kChunkSize - 1
    // characters and the two new ones arrive together.
    EXPECT_EQ(parts[0].size(), CTextBuffer::kChunkSize + 1);
    EXPECT_EQ(out.Text(), "");
    out.Append("tail");
    // Flush takes any length, so it has to come last; text still below a whole part would stay in
    // the buffer without it.
    out.Flush();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1], "tail");
    out.Flush();
    EXPECT_EQ(parts.size(), 2u) << "nothing left, nothing handed on";
}

TEST(SpriteSetC, MissingFolderCreatesNeitherFile) {
    TempDir dir;
    const auto settings = Settings(dir.Path().string() + "/no/such/", "ships", "ship");
    const SpriteSetCResult result = WriteSpriteSetC(MakeShipsSet(), settings);
    // Both files fail on their own here, so both say create; compare the held-back file in the
    // tests above, which says write.
    EXPECT_EQ(
        SpriteSetCMessages(result),
        (std::vector<Message>{{"Failed to create header file", "Error", MessageIcon::Error},
                              {"Failed to create source file", "Error", MessageIcon::Error}}));
}

}  // namespace
}  // namespace tilvane
