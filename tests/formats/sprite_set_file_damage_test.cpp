/*
 * Takes one small valid sprite set file, damages it in many ways and checks that each result is
 * refused. SmallFile makes the good bytes, the offset constants say where its fields lie, and
 * DamagedVariants patches or cuts copies. The variants go first to ReadSpriteSetFile, for its
 * status and reason, then through Workspace::LoadSpriteSet, which must leave the open document as
 * it was. The offsets fit only this one file, so a change to SmallFile means changing them too.
 */
#include <gtest/gtest.h>

#include "formats/sprite_set_file.h"
#include "support/recording_view.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::StartedWorkspace;
using testing::TempDir;
using testing::WriteFileBytes;

// Writes the lowest byte first: 65537 becomes 01 00 01 00. The cast to unsigned comes before the
// shift so that negative values give their two's complement bytes, FF four times for -1.
std::string Int32Bytes(int32_t value) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
    return out;
}

// Two 16-colour sprites: 2 x 1 "ab" in bank 3, then 1 x 2 without a name.
constexpr size_t kCount = 22 + 3072;
// The set's mode takes four bytes, but a sprite's own mode takes one, which is why kBankA is only
// 1 past kModeA.
constexpr size_t kMode = kCount + 4;
constexpr size_t kWidthA = kMode + 4;
constexpr size_t kHeightA = kWidthA + 4;
constexpr size_t kModeA = kHeightA + 4;
constexpr size_t kBankA = kModeA + 1;
// Skips the four-byte bank, "ab" with its zero byte, and two pixels of one byte each.
constexpr size_t kWidthB = kBankA + 4 + 3 + 2;
constexpr size_t kHeightB = kWidthB + 4;
constexpr size_t kModeB = kHeightB + 4;
constexpr size_t kNameB = kHeightB + 4 + 1 + 4;
// Skips the lone zero byte of the empty name and two pixels. The C output lines start here, at
// 3136.
constexpr size_t kTrailer = kNameB + 1 + 2;

std::string SmallFile() {
    SpriteSet set = SpriteSet::MakeInitial();
    set.Clear();
    Sprite a = set.MakeBlankSprite();
    a.SetBank(3);
    a.SetSize(2, 1);
    a.SetName("ab");
    a.SetPixel(0, 0, 5);
    a.SetPixel(1, 0, 15);
    Sprite b = set.MakeBlankSprite();
    b.SetSize(1, 2);
    b.SetPixel(0, 1, 9);
    set.Append(a);
    set.Append(b);
    return FormatSpriteSetFile(set, {"d/", "f", "a"});
}

// The bytes are taken by value, so the caller's good file stays intact. Four bytes replace four,
// which keeps all later offsets valid.
std::string WithInt32(std::string bytes, size_t at, int32_t value) {
    return bytes.replace(at, 4, Int32Bytes(value));
}

std::string WithByte(std::string bytes, size_t at, char value) {
    return bytes.replace(at, 1, 1, value);
}

// The small file as a 256-colour set: the set's and both sprites' modes 0.
std::string As256Colours(std::string bytes, int32_t bankA) {
    // All three modes must change together, because a sprite whose mode differs from the set's is
    // refused. With bank 0 the result is a valid file; another bank makes it a damaged one.
    bytes.replace(kMode, 4, Int32Bytes(0));
    bytes.replace(kModeA, 1, 1, '\0');
    bytes.replace(kModeB, 1, 1, '\0');
    return bytes.replace(kBankA, 4, Int32Bytes(bankA));
}

// The flag is false only for prefixes under 12 bytes, where a refusal is required but its status
// is left open.
struct Variant {
    std::string label;
    std::string bytes;
    bool bodyDamage = true;  // refused as damaged rather than by the header
};

std::vector<Variant> DamagedVariants() {
    const std::string good = SmallFile();
    std::vector<Variant> v;
    for (size_t length = 0; length < good.size(); ++length)
        v.push_back({"prefix " + std::to_string(length), good.substr(0, length), length >= 12});
    // The counts 1 and 3 are plausible in themselves but disagree with the two sprites present, so
    // the bytes after them are read as the wrong thing. 65537 is one above the limit.
    for (int32_t count : {0, -1, 1, 3, 65537, 0x7FFFFFFF, static_cast<int32_t>(0x80000000)})
        v.push_back({"count " + std::to_string(count), WithInt32(good, kCount, count)});
    for (int32_t mode : {2, -1})
        v.push_back({"set mode " + std::to_string(mode), WithInt32(good, kMode, mode)});
    // 0 and 65 lie just outside the range 1 to 64. 0x40000000 as the height, times the width 2, is
    // 2^31, too big for a signed 32-bit product.
    for (int32_t side : {0, 65, -1, 0x40000000}) {
        v.push_back({"width " + std::to_string(side), WithInt32(good, kWidthA, side)});
        v.push_back({"height " + std::to_string(side), WithInt32(good, kHeightA, side)});
    }
    // The label goes through uint8_t so that '\xff' reads as 255 whether or not char is signed.
    for (char mode : {'\x02', '\xff'}) {
        std::string bytes = good;
        bytes[kModeA] = mode;
        v.push_back({"sprite mode " + std::to_string(static_cast<uint8_t>(mode)), bytes});
    }
    for (int32_t bank : {16, -1})
        v.push_back({"bank " + std::to_string(bank), WithInt32(good, kBankA, bank)});
    // Modes and banks each in range, but not together: the C output would pack
    // and number the sprites wrongly.
    v.push_back({"256-colour sprite in a 16-colour set", WithByte(good, kModeB, 0)});
    // Only the set's mode changes here, so both sprites disagree with it; the next variant leaves
    // just the second one at odds.
    v.push_back({"16-colour sprites in a 256-colour set", WithInt32(good, kMode, 0)});
    v.push_back(
        {"16-colour sprite in a 256-colour set", WithByte(As256Colours(good, 0), kModeB, 1)});
    for (int32_t bank : {1, 5, 15})
        v.push_back(
            {"bank " + std::to_string(bank) + " in a 256-colour set", As256Colours(good, bank)});
    // Each side is allowed, so only the length check can refuse this: the image needs 4096 bytes
    // and 9 follow the name.
    v.push_back({"last image past the end", WithInt32(WithInt32(good, kWidthB, 64), kHeightB, 64)});
    v.push_back({"name running to the end", good.substr(0, kNameB) + "zz\nf\na\n"});
    // The zero byte is built with a count because a string made from the literal "\0" would be
    // empty.
    for (const std::string& extra : {std::string("x"), std::string("\n"), std::string(1, '\0')})
        v.push_back({"bytes left over", good + extra});
    // The length of 8 is needed to carry the text past its zero byte.
    v.push_back(
        {"zero byte in a C line", good.substr(0, kTrailer) + std::string("d\0/\nf\na\n", 8)});
    v.push_back(
        {"C line too long", good.substr(0, kTrailer) + std::string(3000, 'd') + "\nf\na\n"});
    return v;
}

// Guards the other tests: with a wrong offset or an invalid base file, variants could be refused
// for reasons other than the damage intended.
TEST(SpriteSetFileDamage, FixtureIsValidAndLaidOutAsAssumed) {
    const std::string good = SmallFile();
    ASSERT_EQ(good.size(), kTrailer + 7);
    EXPECT_EQ(good.substr(kTrailer), "d/\nf\na\n");
    EXPECT_EQ(good.substr(kWidthA, 4), Int32Bytes(2));
    EXPECT_EQ(good.substr(kWidthB, 4), Int32Bytes(1));
    EXPECT_EQ(good[kNameB], '\0');
    EXPECT_EQ(ReadSpriteSetFile(good).status, SpriteSetReadStatus::Loaded);
    const SpriteSetReadResult as256 = ReadSpriteSetFile(As256Colours(good, 0));
    ASSERT_EQ(as256.status, SpriteSetReadStatus::Loaded) << as256.detail;
    EXPECT_EQ(as256.document.set.is16Colour, 0);
    EXPECT_FALSE(as256.document.set.At(1).Is16Colour());
}

TEST(SpriteSetFileDamage, EveryVariantIsRefused) {
    for (const Variant& variant : DamagedVariants()) {
        const SpriteSetReadResult read = ReadSpriteSetFile(variant.bytes);
        EXPECT_NE(read.status, SpriteSetReadStatus::Loaded) << variant.label;
        if (variant.bodyDamage) {
            EXPECT_EQ(read.status, SpriteSetReadStatus::Damaged) << variant.label;
            EXPECT_FALSE(read.detail.empty()) << variant.label;
        }
    }
}

TEST(SpriteSetFileDamage, ReasonsNameTheFault) {
    const std::string good = SmallFile();
    // Reasons count sprites from 1, so patches at the A offsets name sprite 1 and those at B name
    // sprite 2. With a count of 1, the second sprite's bytes are taken for the C lines, hence the
    // complaint about binary data.
    const std::pair<std::string, std::string> cases[] = {
        {WithInt32(good, kCount, 0), "its sprite count is 0"},
        {WithInt32(good, kCount, 0x7FFFFFFF), "its sprite count is 2147483647, more than 65536"},
        {WithInt32(good, kWidthA, 65), "sprite 1 is 65 x 1 pixels"},
        {WithInt32(good, kBankA, 16), "sprite 1 has palette bank 16"},
        {WithByte(good, kModeB, 0), "sprite 2 is in 256-colour mode in a 16-colour set"},
        {WithInt32(good, kMode, 0), "sprite 1 is in 16-colour mode in a 256-colour set"},
        {As256Colours(good, 5), "sprite 1 has palette bank 5 in a 256-colour set"},
        {good.substr(0, kNameB) + "zz\nf\na\n", "the name of sprite 2 has no end"},
        {good.substr(0, kWidthB + 2), "it ends inside sprite 2"},
        {good.substr(0, 100), "it ends early"},
        {good + "x", "bytes follow its last line"},
        {WithInt32(good, kCount, 1), "its C output lines hold binary data"},
    };
    for (const auto& [bytes, reason] : cases) EXPECT_EQ(ReadSpriteSetFile(bytes).detail, reason);
}

// Everything a refused load must leave alone.
struct Snapshot {
    SpriteSet set;
    CSourceSettings cSource;
    std::vector<int> pixels;
    std::vector<PaletteEntry> bufferPalette;
    int currentObject, objectCount, foreground, background, paletteNumber, shapeIndex;

    // Every member is a copy, so later changes to the workspace cannot reach the snapshot. A new
    // field must be filled here; the defaulted comparison then includes it by itself.
    explicit Snapshot(const Workspace& ws)
        : set(ws.spriteSet),
          cSource(ws.cSource),
          pixels(ws.editBuffer.Pixels()),
          bufferPalette(ws.editBuffer.Palette()),
          currentObject(ws.currentObject),
          objectCount(ws.objectCount),
          foreground(ws.foregroundNumber),
          background(ws.backgroundNumber),
          paletteNumber(ws.paletteNumber),
          shapeIndex(ws.shapeIndex) {}
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

TEST(SpriteSetFileDamage, WorkspaceRefusesEveryVariantWhole) {
    TempDir dir;
    StartedWorkspace started;
    Workspace& ws = started.ws;
    // A document unlike the file, so any partial replacement shows.
    ws.AddSprite();
    ws.ChangeObject(2);
    ws.paletteNumber = 2;
    ws.editBuffer.SetPixel(3, 4, 7);
    ws.cSource = {"keep/", "keep", "KEEP"};
    const Snapshot before(ws);
    // Drops the calls recorded during setup. The list is not cleared again, so the final check
    // covers all the loads together.
    started.view.calls.clear();

    const std::string path = dir.File("damaged.tlx");
    for (const Variant& variant : DamagedVariants()) {
        WriteFileBytes(path, variant.bytes);
        started.view.messages.clear();
        // The same path is used each time, so without this the check below could pass on the value
        // left by the previous variant.
        ws.filePath.clear();
        ws.LoadSpriteSet(path);
        // Stops at the first change, because all variants share one workspace and later ones would
        // only report the same difference again.
        ASSERT_TRUE(Snapshot(ws) == before) << variant.label;
        EXPECT_EQ(ws.filePath, path) << variant.label;
        ASSERT_EQ(started.view.messages.size(), 1u) << variant.label;
        const Message& m = started.view.messages[0];
        EXPECT_EQ(m.title, "Error") << variant.label;
        EXPECT_EQ(m.icon, MessageIcon::Error) << variant.label;
        if (variant.bodyDamage) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // the beginning of the text and leaves the reason in brackets free.
            EXPECT_EQ(m.text.rfind("This sprite set file is damaged (", 0), 0u) << m.text;
        }
    }
    EXPECT_TRUE(started.view.calls.empty()) << "a refused load touches no control";
}

}  // namespace
}  // namespace tilvane
