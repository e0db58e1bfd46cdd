/*
 * Pins the sprite set file from both sides: sets are formatted to bytes, the bytes are compared or
 * altered at fixed offsets, and the reader's status, detail and document are checked. The offsets
 * follow the layout the writer gives: 22 bytes of three text lines, 3072 bytes of palette (256
 * entries of three 32-bit numbers), 8 bytes of count and mode, the sprite records, then three text
 * lines for the C output. Small helpers supply raw numbers and patterned sprites. A change of
 * layout has to move the literal offsets in these tests along with it.
 */
#include "formats/sprite_set_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tilvane {
namespace {

// Lowest byte first, whatever the byte order of the machine. The cast to unsigned keeps the sign
// out of the shift: -1 gives four bytes of 0xFF, and 31 gives 0x1F and three zero bytes.
std::string Int32Bytes(int32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
    return out;
}

// The pattern steps by 7 across and by 13 down, so that swapped axes or a wrong row length change
// the values read back. The mask keeps a 16-colour sprite within 0 to 15: with seed 1, pixel (2,
// 1) is 14 + 13 + 1 = 28, stored as 12.
Sprite MakeSprite(int width, int height, bool sixteen, int bank, const std::string& name,
                  int seed) {
    Sprite s;
    s.SetColourMode(sixteen);
    s.SetBank(bank);
    s.SetSize(width, height);
    s.SetName(name);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.SetPixel(x, y, (x * 7 + y * 13 + seed) & (sixteen ? 0x0F : 0xFF));
    return s;
}

SpriteSetReadResult Read(std::string_view bytes) {
    return ReadSpriteSetFile(bytes);
}

TEST(SpriteSetFile, InitialSetIsTheWorkedExampleByteForByte) {
    const std::string bytes = FormatSpriteSetFile(SpriteSet::MakeInitial(), {});
    // 22 for the header, 3072 for the palette, 8 for count and mode, 78 for the one sprite (13 of
    // fields, 1 for the NUL of its empty name, 64 pixels) and 3 line feeds of empty C texts. It is
    // an ASSERT because substr below throws when its start lies past the end.
    ASSERT_EQ(bytes.size(), 3183u);

    std::string expected = "%$TLX_FILE$%\n0001\n0.2\n";
    expected += std::string(12, '\0');
    for (int i = 0; i < 3; ++i) expected += Int32Bytes(31);
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    // A palette entry takes 12 bytes, so entry 2 starts 24 bytes past the header.
    EXPECT_EQ(bytes.substr(22 + 24, 12), Int32Bytes(23) + Int32Bytes(4) + Int32Bytes(5))
        << "entry 2";

    std::string tail = Int32Bytes(1) + Int32Bytes(1);                // count, 16-colour mode
    tail += Int32Bytes(8) + Int32Bytes(8) + '\x01' + Int32Bytes(0);  // width, height, mode, bank
    // A char is appended here; a string literal holding just a NUL would append nothing.
    tail += '\0';                                                    // the empty name
    tail += std::string(64, '\0') + "\n\n\n";
    EXPECT_EQ(bytes.substr(22 + 3072), tail);
}

TEST(SpriteSetFile, RecordOfA16x8SpriteNamedAb) {
    SpriteSet set = SpriteSet::MakeInitial();
    set.Clear();
    set.Append(MakeSprite(16, 8, true, 5, "ab", 1));
    const std::string bytes = FormatSpriteSetFile(set, {"dir/", "file", "arr"});
    // 13 bytes of fields, 3 for the name with its NUL and 16 * 8 pixels make the 144.
    const std::string record = bytes.substr(22 + 3072 + 8, 144);
    EXPECT_EQ(bytes.size(), 22u + 3072 + 8 + 144 + std::string("dir/\nfile\narr\n").size());
    EXPECT_EQ(record.substr(0, 13), Int32Bytes(16) + Int32Bytes(8) + '\x01' + Int32Bytes(5));
    EXPECT_EQ(record.substr(13, 3), std::string("ab\0", 3));
    // The pixels start at byte 16 of the record, and row 1 lies one width of 16 further. Pixel (2,
    // 1) holds 12; stored column by column, this byte would be pixel (2, 2), which is 9.
    EXPECT_EQ(static_cast<uint8_t>(record[16 + 1 * 16 + 2]), set.At(0).GetPixel(2, 1))
        << "row by row";
    EXPECT_EQ(bytes.substr(22 + 3072 + 8 + 144), "dir/\nfile\narr\n");
}

class RoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(RoundTrip, GivesBackPaletteModeSpritesAndCTexts) {
    const bool sixteen = GetParam();
    SpriteSet set = SpriteSet::MakeInitial();
    set.Clear();
    set.is16Colour = sixteen ? 1 : 0;
    set.palette[7] = {1, 2, 3};
    set.Append(MakeSprite(8, 8, sixteen, sixteen ? 15 : 0, "", 0));
    set.Append(
        MakeSprite(64, 64, sixteen, sixteen ? 3 : 0, "a longer name with spaces \xc3\xa9", 9));
    set.Append(MakeSprite(16, 8, sixteen, 0, "ab", 4));
    Sprite odd = MakeSprite(3, 5, sixteen, sixteen ? 7 : 0, "odd", 2);
    odd.SetPixel(40, 40, 9);  // outside the image: not written
    set.Append(odd);
    const CSourceSettings c{"/home/me/gfx/", "ships", "SHIP"};

    std::ostringstream stream;
    WriteSpriteSetFile(stream, set, c);
    const SpriteSetReadResult read = Read(stream.str());
    ASSERT_EQ(read.status, SpriteSetReadStatus::Loaded) << read.detail;
    const SpriteSet& got = read.document.set;
    EXPECT_EQ(got.palette, set.palette);
    EXPECT_EQ(got.is16Colour, set.is16Colour);
    EXPECT_EQ(read.document.cSource, c);
    ASSERT_EQ(got.Count(), set.Count());
    for (int i = 0; i < set.Count(); ++i) {
        const Sprite& a = set.At(i);
        const Sprite& b = got.At(i);
        EXPECT_EQ(b.GetName(), a.GetName()) << i;
        EXPECT_EQ(b.GetWidth(), a.GetWidth()) << i;
        EXPECT_EQ(b.GetHeight(), a.GetHeight()) << i;
        EXPECT_EQ(b.GetBank(), a.GetBank()) << i;
        EXPECT_EQ(b.Is16Colour(), a.Is16Colour()) << i;
        // The whole 64 x 64 block is compared, so whatever lies beyond the width or height must
        // come back as 0, such as the 9 that the odd sprite holds at (40, 40). The ASSERT stops at
        // the first wrong pixel instead of reporting up to 4096 of them.
        for (int y = 0; y < Sprite::kBlockSide; ++y) {
            for (int x = 0; x < Sprite::kBlockSide; ++x) {
                const bool inside = x < a.GetWidth() && y < a.GetHeight();
                ASSERT_EQ(b.Block()[y * 64 + x], inside ? a.Block()[y * 64 + x] : 0)
                    << "sprite " << i << " at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, RoundTrip, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Colours16" : "Colours256"; });

TEST(SpriteSetFile, CrLfLineEndsRead) {
    std::string bytes = FormatSpriteSetFile(SpriteSet::MakeInitial(), {"d/", "f", "a"});
    // The three C texts with their line feeds take 3 + 2 + 2 = 7 bytes. Carriage returns go into
    // the text lines alone; the binary part between them is copied as it is, since one added byte
    // would shift the palette and the records.
    std::string crlf = "%$TLX_FILE$%\r\n0001\r\n0.2\r\n" + bytes.substr(22, bytes.size() - 22 - 7) +
                       "d/\r\nf\r\na\r\n";
    const SpriteSetReadResult read = Read(crlf);
    ASSERT_EQ(read.status, SpriteSetReadStatus::Loaded) << read.detail;
    EXPECT_EQ(read.document.set, SpriteSet::MakeInitial());
    EXPECT_EQ(read.document.cSource, (CSourceSettings{"d/", "f", "a"}));
}

TEST(SpriteSetFile, HeaderVerdicts) {
    const std::string body = FormatSpriteSetFile(SpriteSet::MakeInitial(), {}).substr(22);
    struct Case {
        std::string header;
        SpriteSetReadStatus status;
        std::string detail;
    };
    // The second line is compared as text: 001 is the same number as 0001 and still counts as
    // newer. The third line does not decide: it is the detail told for a newer file, and after
    // 0001 even 9.9 any text loads.
    const Case cases[] = {
        {"", SpriteSetReadStatus::NotSpriteSetFile, ""},
        {"%$tlx_file$%\n0001\n0.2\n", SpriteSetReadStatus::NotSpriteSetFile, ""},
        {"%$TLM_FILE$%\n0001\n0.2\n", SpriteSetReadStatus::NotSpriteSetFile, ""},
        {" %$TLX_FILE$%\n0001\n0.2\n", SpriteSetReadStatus::NotSpriteSetFile, ""},
        {"%$TLX_FILE$%\n0002\n0.5\n", SpriteSetReadStatus::NewerVersion, "0.5"},
        {"%$TLX_FILE$%\r\n0002\r\n0.5\r\n", SpriteSetReadStatus::NewerVersion, "0.5"},
        {"%$TLX_FILE$%\n001\n0.2\n", SpriteSetReadStatus::NewerVersion, "0.2"},
        {"%$TLX_FILE$%\n0001\n9.9 any text\n", SpriteSetReadStatus::Loaded, ""},
    };
    for (const Case& c : cases) {
        const SpriteSetReadResult read = Read(c.header + body);
        EXPECT_EQ(read.status, c.status) << c.header;
        EXPECT_EQ(read.detail, c.detail) << c.header;
    }
    // The magic line is read as at most 79 characters, and the rest of a longer
    // line is what the next read gets.
    EXPECT_EQ(Read("%$TLX_FILE$%" + std::string(80, ' ') + "\n0001\n0.2\n" + body).status,
              SpriteSetReadStatus::NotSpriteSetFile);
    // The 79 zeros fill the limit of the second line, so the third read starts at 0.7. That the
    // second line has no line feed of its own does not make the file damaged here, because a
    // complete third line follows.
    const SpriteSetReadResult split =
        Read("%$TLX_FILE$%\n" + std::string(79, '0') + "0.7\n" + body);
    EXPECT_EQ(split.status, SpriteSetReadStatus::NewerVersion);
    EXPECT_EQ(split.detail, "0.7");

    // A file that ends inside its version lines tells no version: damaged, not newer.
    for (const std::string cut : {"%$TLX_FILE$%\n", "%$TLX_FILE$%\n00", "%$TLX_FILE$%\n0002",
                                  "%$TLX_FILE$%\n0002\n", "%$TLX_FILE$%\n0002\n0.5"}) {
        // The last cut has the text of the third line but not its line feed, so 0.5 could be the
        // start of something longer and is not told as a version.
        const SpriteSetReadResult read = Read(cut);
        EXPECT_EQ(read.status, SpriteSetReadStatus::Damaged) << cut;
        EXPECT_EQ(read.detail, "it ends inside its version lines") << cut;
    }
}

TEST(ByteReaderLines, LimitAndLineEndsInThatOrder) {
    struct Case {
        std::string bytes;
        size_t limit;
        std::string first;
        bool endedWithLineFeed;
        std::string rest;
    };
    // The limit applies before the line ends are looked at: abcdef with limit 3 gives abc and
    // leaves def and its line feed for the next read. A carriage return is also dropped where the
    // bytes end without a line feed.
    const Case cases[] = {
        {"abc\ndef", 79, "abc", true, "def"}, {"abc\r\ndef", 79, "abc", true, "def"},
        {"abc\r\r\n", 79, "abc\r", true, ""},  // one carriage return only
        {"abc", 79, "abc", false, ""},        {"abc\r", 79, "abc", false, ""},
        {"\n\n", 79, "", true, "\n"},         {"abcdef\n", 3, "abc", false, "def\n"},
        {"ab\ncd", 3, "ab", true, "cd"},
    };
    for (const Case& c : cases) {
        ByteReader reader(c.bytes);
        const TextLine line = reader.ReadLine(c.limit);
        EXPECT_EQ(line.text, c.first) << c.bytes;
        EXPECT_EQ(line.endedWithLineFeed, c.endedWithLineFeed) << c.bytes;
        EXPECT_EQ(c.bytes.substr(reader.Position()), c.rest) << c.bytes;
    }
    ByteReader empty("");
    // An empty line and the end of the bytes both give an empty text; readAny is what tells the
    // end.
    EXPECT_FALSE(empty.ReadLine(79).readAny);
}

TEST(SpriteSetFile, StrayComponentsAndHighNibblesKeepWhatTheGbaShows) {
    for (const bool sixteen : {true, false}) {
        SpriteSet set = SpriteSet::MakeInitial();
        set.Clear();
        set.is16Colour = sixteen ? 1 : 0;
        Sprite s = MakeSprite(2, 1, sixteen, 0, "p", 0);
        set.Append(s);
        std::string bytes = FormatSpriteSetFile(set, {});
        // Entry 3 becomes (33, -1, 0x7FFFFFFF); pixel (1, 0) becomes 0x37.
        bytes.replace(22 + 3 * 12, 12, Int32Bytes(33) + Int32Bytes(-1) + Int32Bytes(0x7FFFFFFF));
        // Past the header, the palette, count and mode come 13 bytes of fields and the name p with
        // its NUL.
        const size_t pixels = 22 + 3072 + 8 + 13 + 2;
        bytes[pixels + 1] = '\x37';
        const SpriteSetReadResult read = Read(bytes);
        ASSERT_EQ(read.status, SpriteSetReadStatus::Loaded) << read.detail;
        // The low five bits of each component count: 33 & 31 is 1, and both -1 and 0x7FFFFFFF give
        // 31. Clamping to the range would give (31, 0, 31) instead.
        EXPECT_EQ(read.document.set.palette[3], (PaletteEntry{1, 31, 31}));
        EXPECT_EQ(read.document.set.At(0).GetPixel(1, 0), sixteen ? 0x07 : 0x37);
    }
}

TEST(SpriteSetFile, WriterWritesOnlyWhatReadsBack) {
    SpriteSet set = SpriteSet::MakeInitial();
    // The length is passed so that the NUL inside the name survives. A NUL ends the name in the
    // record, so cd written after it would be read as pixels.
    set.At(0).SetName(std::string("ab\0cd", 5));
    const std::string longDirectory = std::string(3000, 'd');
    const SpriteSetReadResult read =
        Read(FormatSpriteSetFile(set, {longDirectory, "two\nlines", std::string("nul\0x", 5)}));
    ASSERT_EQ(read.status, SpriteSetReadStatus::Loaded) << read.detail;
    EXPECT_EQ(read.document.set.At(0).GetName(), "ab");
    EXPECT_EQ(read.document.cSource.directory, longDirectory.substr(0, 2046));
    // This also shows that nothing left over from the 3000 characters was written, since the
    // reader would have met it here, one line too early for two.
    EXPECT_EQ(read.document.cSource.fileName, "two");
    EXPECT_EQ(read.document.cSource.arrayName, "nul");

    const std::string plain =
        FormatSpriteSetFile(SpriteSet::MakeInitial(), {std::string(2046, 'x'), "f", "a"});
    // 2046 characters is the longest directory that comes back whole.
    EXPECT_EQ(Read(plain).document.cSource.directory, std::string(2046, 'x'));
}

// A file made elsewhere must not steer the C output out of its folder or into
// C that cannot compile: such names are read as empty and told of.
TEST(SpriteSetFile, StoredNamesThatCannotWorkAreNotTaken) {
    const SpriteSetReadResult bad =
        Read(FormatSpriteSetFile(SpriteSet::MakeInitial(), {"d/", "../escape", "my-array x"}));
    ASSERT_EQ(bad.status, SpriteSetReadStatus::Loaded) << bad.detail;
    EXPECT_EQ(bad.document.cSource, (CSourceSettings{"d/", "", ""}));
    // The flag is true for the file name and false for the array name. The refused text is kept
    // with its fault, while the field in cSource is left empty.
    EXPECT_EQ(bad.document.droppedNames,
              (std::vector<DroppedCName>{{true, "../escape", CNameFault::PathSeparator},
                                         {false, "my-array x", CNameFault::NotIdentifier}}));

    // A hyphen is fine in a file name but not in a C identifier, so player-ship passes here as the
    // former.
    const SpriteSetReadResult good =
        Read(FormatSpriteSetFile(SpriteSet::MakeInitial(), {"d/", "player-ship", "ship"}));
    EXPECT_EQ(good.document.cSource, (CSourceSettings{"d/", "player-ship", "ship"}));
    EXPECT_TRUE(good.document.droppedNames.empty());
}

// Every record's size is put to the check before any sprite is made; a
// damaged file is told as damaged whatever the check says.
TEST(SpriteSetFile, RecordCheckSeesEverySizeBeforeTheSetIsBuilt) {
    SpriteSet set = SpriteSet::MakeInitial();
    set.Append(MakeSprite(16, 8, true, 2, "wide", 1));
    set.Append(MakeSprite(8, 8, true, 0, "tile", 2));
    const std::string bytes = FormatSpriteSetFile(set, {"", "ships", "ship"});

    std::vector<std::pair<int, int>> asked;
    // Records each size it is asked about, so the order and number of calls can be compared
    // afterwards.
    const auto tilesOnly = [&](int width, int height) {
        asked.emplace_back(width, height);
        return width == 8 && height == 8;
    };
    SpriteSetReadResult read = ReadSpriteSetFile(bytes, tilesOnly);
    EXPECT_EQ(read.status, SpriteSetReadStatus::Damaged);
    // A refusal by the check shares the status Damaged with a broken file; recordRefused and the
    // empty detail tell the two apart.
    EXPECT_TRUE(read.recordRefused);
    EXPECT_EQ(read.detail, "");
    EXPECT_EQ(read.document.set.Count(), 0);
    // The third size is still asked about after the 16 x 8 one was refused.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{8, 8}, {16, 8}, {8, 8}}));

    read = ReadSpriteSetFile(bytes, [](int, int) { return true; });
    ASSERT_EQ(read.status, SpriteSetReadStatus::Loaded) << read.detail;
    EXPECT_EQ(read.document.set, set);

    // Cut short in its last record: damaged, however the check answers.
    read = ReadSpriteSetFile(bytes.substr(0, bytes.size() - 20), tilesOnly);
    // The 20 bytes cut off are the 12 of the C texts and the last row of 8 pixels of the third
    // sprite. The damage outranks the refusal of the 16 x 8 record before it, and the detail
    // counts sprites from 1.
    EXPECT_EQ(read.status, SpriteSetReadStatus::Damaged);
    EXPECT_FALSE(read.recordRefused);
    EXPECT_EQ(read.detail, "it ends inside sprite 3");
}

}  // namespace
}  // namespace tilvane
