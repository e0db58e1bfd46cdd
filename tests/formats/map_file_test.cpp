/*
 * Pins down the bytes of the map file format and how maps are read, loaded and saved. An engine
 * and a document pass through MapFileContentsOf and FormatMapFile to become bytes, and ReadMapFile
 * turns bytes back into contents; these steps are tested on strings in memory. LoadMap and SaveMap
 * are tested on real files in a temporary directory, where they also set the document's path and
 * return the messages to show. A refused load leaves map, settings and mappings alone but still
 * takes the path, and a failed save keeps the file that was there.
 */
#include "formats/map_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/map/map_size_table.h"
#include "formats/map_load.h"
#include "formats/map_save.h"
#include "support/failing_stream.h"
#include "support/map_file_support.h"
#include "support/map_helpers.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::Le16;
using testing::Le32;
using testing::MakeEngine;
using testing::MapSnapshot;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// The magic line has 13 bytes with its newline, the format version 5 and the software version 4.
// That makes 22, the offset at which the binary fields start in the tests below.
constexpr std::string_view kLines = "%$TLM_FILE$%\n0002\n0.2\n";
const Message kReducedWarning{
    "Some tile numbers in the map were reduced\n(the map was designed with a larger tile set)",
    "Warning", MessageIcon::Notice};

Message Error(const std::string& text) { return {text, "Error", MessageIcon::Error}; }

// The bytes FormatMapFile gives for the engine's map and the fields.
std::string FileOf(const MapEditBuffer& engine, const MapDocument& document) {
    return FormatMapFile(MapFileContentsOf(engine, document));
}

// Leaves the kind and size index at their defaults, which are written as 0 for a text map of 32 x
// 32.
MapDocument TextDocument(CSourceSettings cSource = {}) {
    MapDocument d;
    d.cSource = std::move(cSource);
    return d;
}

// A 32 x 32 text map with a few tiles and flips, settings and two mappings.
struct Drawn {
    // The set has 400 tiles so that tile 300, which needs more than 8 bits, is in range and is not
    // reduced on reading.
    MapEditBuffer engine = MakeEngine(32, 32, 400);
    MapDocument document = TextDocument({"/maps/", "level", "bg"});
    Drawn() {
        engine.SetEntry(0, 0, {5, 1, 0});
        engine.SetEntry(31, 0, {17, 0, 1});
        engine.SetEntry(3, 31, {300, 1, 1});
        document.keyMappings.Set('A', 3);
        document.keyMappings.Set(' ', 0);
        // The engine keeps its own mappings beside those of the document, so both are filled, as
        // in the window.
        engine.SetKeyMappings(document.keyMappings);
    }
};

TEST(MapFile, ThirtyTwoSquareTextMapLayout) {
    MapEditBuffer engine = MakeEngine(32, 32);
    const std::string bytes = FileOf(engine, TextDocument({"d/", "level", "bg"}));
    ASSERT_EQ(kLines.size(), 22u);
    // Four fields of 4 bytes follow the text lines, then 1024 entries of 2 bytes, so the C output
    // lines start at 2086.
    const size_t settings = 22 + 16 + 2048;
    // The C lines "d/", "level" and "bg" take 3, 6 and 3 bytes with their newlines, and the
    // mapping count takes 2.
    ASSERT_EQ(bytes.size(), settings + 12 + 2);
    EXPECT_EQ(bytes.substr(0, 22), kLines);
    // The order is kind, width, height, size index.
    EXPECT_EQ(bytes.substr(22, 16), Le32(0) + Le32(32) + Le32(32) + Le32(0));
    EXPECT_EQ(bytes.substr(38, 2048), std::string(2048, '\0'));
    EXPECT_EQ(bytes.substr(settings), std::string("d/\nlevel\nbg\n\0\0", 14))
        << "no mappings end the file with 00 00";
}

TEST(MapFile, EntryValuesKeepTheTileIn14BitsAndTheFlipsAbove) {
    MapEditBuffer engine = MakeEngine(32, 32, 400);
    engine.SetEntry(0, 0, {5, 1, 0});
    engine.SetEntry(1, 0, {5, 0, 1});
    engine.SetEntry(2, 0, {300, 1, 1});
    // This tile is beyond the engine's 400 tiles, yet it is written unchanged: writing does not
    // reduce numbers to the tile set, only reading does.
    engine.SetEntry(0, 1, {16383, 0, 0});
    const std::string bytes = FileOf(engine, TextDocument());
    // Values are stored low byte first, with the first flip in bit 15 and the second in bit 14.
    // {5, 1, 0} is 0x8005 and gives 05 80, {5, 0, 1} is 0x4005, and {300, 1, 1} is 0x012C plus
    // 0xC000, which gives 2C C1.
    EXPECT_EQ(bytes.substr(38, 6), "\x05\x80\x05\x40\x2C\xC1");
    EXPECT_EQ(bytes.substr(38 + 64, 2), "\xFF\x3F") << "row 1 follows the 32 values of row 0";
}

TEST(MapFile, MappingsOfKeys32To126InAscendingOrder) {
    MapEditBuffer engine = MakeEngine(16, 16);
    MapDocument document = TextDocument();
    // Only the document is told about the kind here, and the file still says rotate/scale, so the
    // kind is written from the document and not from the engine.
    document.rotateScale = true;
    document.sizeIndex = 0;
    document.keyMappings.Set('A', 3);
    document.keyMappings.Set(' ', 0);
    const std::string bytes = FileOf(engine, document);
    EXPECT_EQ(bytes.substr(22, 4), Le32(1)) << "a rotate/scale map is kind 1";
    // A count of 2, then key 0x20 with tile 0 and key 0x41 with tile 3. 'A' was set first, so the
    // order comes from the key codes and not from the order of setting.
    const std::string block("\x02\x00\x20\x00\x00\x00\x00\x41\x03\x00\x00\x00", 12);
    EXPECT_EQ(bytes.substr(bytes.size() - 12), block);

    // Keys the Text tool never types are left out, count included.
    document.keyMappings.Set(10, 7);
    document.keyMappings.Set(127, 7);
    document.keyMappings.Set(200, 7);
    // Identical bytes mean that the count stays at 2 although the document now holds five
    // mappings. A count of 5 would make the reader run past the end of the file.
    EXPECT_EQ(FileOf(engine, document), bytes);
}

TEST(MapFile, WhatIsWrittenReadsBack) {
    Drawn drawn;
    const std::string bytes = FileOf(drawn.engine, drawn.document);
    const MapReadResult read = ReadMapFile(bytes, 400, true);
    ASSERT_EQ(read.status, MapReadStatus::Loaded) << read.detail;
    EXPECT_EQ(read.formatVersion, 2);
    EXPECT_FALSE(read.reduced);
    EXPECT_EQ(read.contents, MapFileContentsOf(drawn.engine, drawn.document));
    // Index 995 is column 3 of row 31, which fixes the row order independently of the comparison
    // above.
    EXPECT_EQ(read.contents.entries[3 + 31 * 32], (MapEntry{300, 1, 1}));
    // Writing the contents just read must give the same bytes, so repeated loading and saving does
    // not alter a file.
    EXPECT_EQ(FormatMapFile(read.contents), bytes);
}

TEST(MapFile, PreviewedShapeIsSavedAsPlaced) {
    MapEditBuffer engine = MakeEngine(32, 32);
    engine.SetTool(MapToolMode::Rectangle);
    engine.SetPenTile(4);
    engine.PressAt(1, 1);
    // The pointer moves with no release after it, so the rectangle from 1,1 to 3,2 is still only a
    // preview.
    engine.PointerMoved(3, 2, true, false);
    // Shows that the map itself is still empty there, so the 4s found below can come only from the
    // preview.
    ASSERT_EQ(engine.Map().EntryAt(2, 1).tile, 0) << "not committed";
    const MapFileContents contents = MapFileContentsOf(engine, TextDocument());
    // The range reaches one column and one row beyond the rectangle on each side, so a shape drawn
    // too large fails as well.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(contents.entries[static_cast<size_t>(x + y * 32)].tile,
                      x >= 1 && x <= 3 && y >= 1 && y <= 2 ? 4 : 0)
                << x << "," << y;
}

TEST(MapFile, HeaderRefusals) {
    // The same valid body follows most of the headers, so the header alone decides those results.
    // The version is compared as text: "2" is not "0002" and counts as newer. For a newer version
    // the detail carries the third line, which the load message quotes.
    const std::string body = FileOf(MakeEngine(32, 32), TextDocument()).substr(22);
    const struct {
        std::string bytes;
        MapReadStatus status;
        std::string detail;
    } cases[] = {
        {"", MapReadStatus::NotMapFile, ""},
        {"%$TLX_FILE$%\n0001\n0.2\n" + body, MapReadStatus::NotMapFile, ""},
        {"%$tlm_file$%\n0002\n0.2\n" + body, MapReadStatus::NotMapFile, ""},
        {"%$TLM_FILE$%\n0003\n0.5\n" + body, MapReadStatus::NewerVersion, "0.5"},
        {"%$TLM_FILE$%\n2\n0.2\n" + body, MapReadStatus::NewerVersion, "0.2"},
        {"%$TLM_FILE$%\n0002\n0.", MapReadStatus::Damaged, "it ends inside its version lines"},
    };
    for (const auto& c : cases) {
        const MapReadResult read = ReadMapFile(c.bytes, 10, false);
        // Only the start of the bytes is printed, as the rest would be binary.
        EXPECT_EQ(read.status, c.status) << c.bytes.substr(0, 20);
        EXPECT_EQ(read.detail, c.detail) << c.bytes.substr(0, 20);
    }
}

TEST(MapFile, StoredNamesThatCannotWorkAreDropped) {
    MapEditBuffer engine = MakeEngine(32, 32);
    // "../level" contains a path separator and "2bg" starts with a digit, so neither can be used
    // as a name.
    const std::string bytes = FileOf(engine, TextDocument({"/maps/", "../level", "2bg"}));
    const MapReadResult read = ReadMapFile(bytes, 1, false);
    ASSERT_EQ(read.status, MapReadStatus::Loaded) << read.detail;
    // A bad name does not refuse the file: it is emptied, the folder stays, and the map still
    // loads.
    EXPECT_EQ(read.contents.cSource, (CSourceSettings{"/maps/", "", ""}));
    ASSERT_EQ(read.contents.droppedNames.size(), 2u);
    // Drops are listed in file order, with the flag true for the second C line and false for the
    // third.
    EXPECT_EQ(read.contents.droppedNames[0],
              (DroppedCName{true, "../level", CNameFault::PathSeparator}));
    EXPECT_EQ(read.contents.droppedNames[1],
              (DroppedCName{false, "2bg", CNameFault::NotIdentifier}));
    // The counterpart: usable names are not reported, and neither is an empty folder line.
    EXPECT_EQ(ReadMapFile(FileOf(engine, TextDocument({"", "level", "bg"})), 1, false)
                  .contents.droppedNames,
              std::vector<DroppedCName>{});
}

TEST(MapFile, CarriageReturnLineEndsAreAccepted) {
    Drawn drawn;
    const std::string bytes = FileOf(drawn.engine, drawn.document);
    std::string magicOnly = bytes;
    // Replaces the 13 bytes of the magic line with 14 and leaves the other lines ending in a plain
    // newline, so one file may mix both kinds.
    magicOnly.replace(0, 13, "%$TLM_FILE$%\r\n");
    const size_t settings = 22 + 16 + 2048;
    // Guards the 16 used below to cut the C lines out of the bytes.
    ASSERT_EQ(bytes.substr(settings, 16), "/maps/\nlevel\nbg\n");
    // Only the text lines are rebuilt. The binary part between them is copied as it is, because a
    // byte in it that equals a newline is data and must not be touched.
    const std::string everyLine = "%$TLM_FILE$%\r\n0002\r\n0.2\r\n" +
                                  bytes.substr(22, settings - 22) +
                                  "/maps/\r\nlevel\r\nbg\r\n" + bytes.substr(settings + 16);
    for (const std::string& variant : {magicOnly, everyLine}) {
        const MapReadResult read = ReadMapFile(variant, 400, false);
        ASSERT_EQ(read.status, MapReadStatus::Loaded) << read.detail;
        // Equal contents also prove that no carriage return stays at the end of a name.
        EXPECT_EQ(read.contents, MapFileContentsOf(drawn.engine, drawn.document));
    }
}

// Loading through the file on disk, as the window's Load button does.
class MapLoad : public ::testing::Test {
protected:
    // Returns the full path, so a call can stand directly where LoadMap or a table of cases needs
    // one.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir.File(name);
        WriteFileBytes(path, bytes);
        return path;
    }

    TempDir dir;
};

TEST_F(MapLoad, ReplacesMapSettingsAndMappingsAndKeepsThePath) {
    Drawn saved;
    // An index that does not belong to a 32 x 32 map. The load must take both index and size from
    // the file as they stand, without working one out from the other.
    saved.document.sizeIndex = 2;
    const std::string path = Write("level.tlm", FileOf(saved.engine, saved.document));

    MapEditBuffer engine = MakeEngine(64, 64, 400);
    // The engine starts with another size and a tile of its own, so anything left from before the
    // load would show.
    engine.SetEntry(40, 40, {9, 0, 0});
    MapDocument document;
    document.cSource = {"/old/", "old", "old"};
    document.keyMappings.Set('Z', 1);
    const MapLoadOutcome outcome = LoadMap(path, false, engine, document);
    EXPECT_TRUE(outcome.loaded);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(document.mapFilePath, path);
    EXPECT_EQ(document.sizeIndex, 2) << "put right by the window's refresh, not here";
    EXPECT_EQ(document.mapWidth, 32);
    EXPECT_EQ(document.mapHeight, 32);
    EXPECT_EQ(document.cSource, saved.document.cSource);
    EXPECT_EQ(document.keyMappings, saved.document.keyMappings);
    // A load must set the mappings in the engine as well as in the document, or the two would
    // disagree afterwards.
    EXPECT_EQ(engine.GetKeyMappings(), saved.document.keyMappings);
    EXPECT_EQ(engine.Map().Width(), 32);
    EXPECT_EQ(engine.Map().Entries(), saved.engine.Map().Entries());
}

TEST_F(MapLoad, UndoRightAfterALoadChangesNothing) {
    Drawn saved;
    const std::string path = Write("level.tlm", FileOf(saved.engine, saved.document));
    MapEditBuffer engine = MakeEngine(32, 32, 400);
    MapDocument document;
    ASSERT_TRUE(LoadMap(path, false, engine, document).loaded);
    // The load has to replace the undo copy too. Otherwise this would bring back the empty map
    // from before it.
    engine.UndoMap();
    EXPECT_EQ(engine.Map().Entries(), saved.engine.Map().Entries());

    // And after the refresh the window runs: kind, then the table size with keep.
    engine.SetRotateScale(document.rotateScale);
    const MapSize size = MapSizeTable::SizeOf(document.rotateScale, document.sizeIndex);
    // Index 0 of the text table is 32 x 32, the size the map already has. This step must not leave
    // an older map in the undo copy either.
    engine.ResizeMap(size.width, size.height, true);
    engine.UndoMap();
    EXPECT_EQ(engine.Map().Entries(), saved.engine.Map().Entries());
}

TEST_F(MapLoad, VersionOneKeepsTheMappings) {
    Drawn saved;
    std::string bytes = FileOf(saved.engine, saved.document);
    // Offset 13 is just behind the magic line and its newline, where the four version digits
    // start.
    bytes.replace(13, 4, "0001");
    // The 12 bytes are the count and two mappings of 5 bytes each.
    bytes.resize(bytes.size() - 12);  // a version 1 file ends with its array name line

    MapEditBuffer engine = MakeEngine(32, 32, 400);
    MapDocument document;
    document.keyMappings.Set('Q', 12);
    engine.SetKeyMappings(document.keyMappings);
    const KeyMappings before = document.keyMappings;
    const MapLoadOutcome outcome = LoadMap(Write("v1.tlm", bytes), false, engine, document);
    ASSERT_TRUE(outcome.loaded);
    // With no mappings in the file there is nothing to replace the present ones with, so both
    // copies must stay and must not be emptied.
    EXPECT_EQ(document.keyMappings, before);
    EXPECT_EQ(engine.GetKeyMappings(), before);
    EXPECT_EQ(engine.Map().Entries(), saved.engine.Map().Entries());
    EXPECT_EQ(document.cSource, saved.document.cSource);
}

TEST_F(MapLoad, LargerTileSetIsReducedWithOneWarningAfterEveryEntry) {
    MapEditBuffer saved = MakeEngine(32, 32, 40);
    // Tiles 0 to 31 fill row 0 and 32 to 39 start row 1, and odd tiles carry the second flip.
    for (int t = 0; t < 40; ++t) saved.SetEntry(t % 32, t / 32, {t, 0, t % 2 == 1});
    saved.SetEntry(31, 31, {2, 1, 0});  // read after every reduced one
    const std::string path = Write("forty.tlm", FileOf(saved, TextDocument()));

    MapEditBuffer engine = MakeEngine(32, 32, 10);
    MapDocument document;
    const MapLoadOutcome outcome = LoadMap(path, true, engine, document);
    ASSERT_TRUE(outcome.loaded);
    // Tiles 10 to 39 are all too high for the set of 10, yet the 30 reductions give a single
    // message.
    EXPECT_EQ(outcome.messages, std::vector<Message>{kReducedWarning});
    // Numbers above 9 become 9 and the flips are kept: tile 25 with its flip is loaded as {9, 0,
    // 1}.
    for (int t = 0; t < 40; ++t)
        EXPECT_EQ(engine.Map().EntryAt(t % 32, t / 32), (MapEntry{std::min(t, 9), 0, t % 2 == 1}))
            << t;
    EXPECT_EQ(engine.Map().EntryAt(31, 31), (MapEntry{2, 1, 0}));
}

TEST_F(MapLoad, RotateScaleMapIn256ColourModeSwitchesTheKind) {
    MapEditBuffer saved = MakeEngine(64, 64, 300);
    saved.SetRotateScale(true);
    // The last cell of the map holds the highest tile number that fits in 8 bits.
    saved.SetEntry(63, 63, {255, 0, 0});
    MapDocument savedFields = TextDocument({"", "bg", "bg"});
    savedFields.rotateScale = true;
    savedFields.sizeIndex = 2;
    const std::string path = Write("rot.tlm", FileOf(saved, savedFields));

    MapEditBuffer engine = MakeEngine(32, 32, 300);
    MapDocument document;
    // The second argument is false for 256-colour mode. With true the same kind of map is refused,
    // as the refusal test shows.
    ASSERT_TRUE(LoadMap(path, false, engine, document).loaded);
    EXPECT_TRUE(document.rotateScale);
    EXPECT_EQ(document.sizeIndex, 2);
    EXPECT_EQ(engine.Map().Width(), 64);
    EXPECT_EQ(engine.Map().EntryAt(63, 63).tile, 255);
}

TEST_F(MapLoad, RefusalsChangeNothingButThePath) {
    MapEditBuffer rotSaved = MakeEngine(16, 16, 20);
    MapDocument rotFields;
    rotFields.rotateScale = true;
    // A valid body behind the foreign and the newer header, so those files are refused for their
    // header alone.
    const std::string body = FileOf(MakeEngine(32, 32), TextDocument()).substr(22);
    // The folder exists but cannot be read as a file, and it gets the same message as a missing
    // one.
    std::filesystem::create_directory(dir.File("folder.tlm"));
    const struct {
        std::string path;
        Message message;
    } cases[] = {
        {dir.File("missing.tlm"), Error("Failed to open file")},
        {dir.File("folder.tlm"), Error("Failed to open file")},
        {Write("set.tlx", "%$TLX_FILE$%\n0001\n0.2\n" + body), Error("Not a Tilvane Map File!")},
        {Write("empty.tlm", ""), Error("Not a Tilvane Map File!")},
        {Write("new.tlm", "%$TLM_FILE$%\n0003\n0.5\n" + body),
         Error("Cannot load this file.\nYou need at least version 0.5\nof this software")},
        {Write("rot.tlm", FileOf(rotSaved, rotFields)),
         Error("Can't open a rotate/scale map in 16 colour mode")},
        {Write("big.tlm", std::string(kMaxMapFileBytes + 1, 'x')),
         Error("This map file is damaged (it is larger than 1 MB).\nIt cannot be loaded; the map "
               "has not been changed.")},
    };
    Drawn drawn;
    // A path that differs from every case, so the first round also shows that LoadMap replaces it.
    drawn.document.mapFilePath = "before.tlm";
    const MapSnapshot before(drawn.engine, drawn.document);
    for (const auto& c : cases) {
        // 16-colour mode is needed for the rotate/scale case. The oversized file holds nothing but
        // 'x' and still gets the message about its size, so the size is judged before the magic
        // line.
        const MapLoadOutcome outcome = LoadMap(c.path, true, drawn.engine, drawn.document);
        EXPECT_FALSE(outcome.loaded) << c.path;
        EXPECT_EQ(outcome.messages, std::vector<Message>{c.message}) << c.path;
        EXPECT_EQ(drawn.document.mapFilePath, c.path);
        EXPECT_TRUE(MapSnapshot(drawn.engine, drawn.document) == before) << c.path;
    }
}

// Saving through the atomic file, as the window's Save button does.
TEST(MapSave, SavesTheShownMapAndTakesThePath) {
    TempDir dir;
    Drawn drawn;
    const std::string path = dir.File("level.tlm");
    // An empty result means success; otherwise SaveMap returns the message to show.
    EXPECT_EQ(SaveMap(path, drawn.engine, drawn.document), std::nullopt);
    EXPECT_EQ(drawn.document.mapFilePath, path);
    EXPECT_EQ(ReadFileBytes(path), FileOf(drawn.engine, drawn.document));
}

TEST(MapSave, FileThatCannotBeMadeOrWrittenKeepsThePreviousFile) {
    TempDir dir;
    Drawn drawn;
    WriteFileBytes(dir.File("plain"), "a file, not a folder");
    std::filesystem::create_directory(dir.File("folder.tlm"));
    // Three ways to fail: the folder does not exist, a plain file stands where the folder should
    // be, and the target itself is a folder.
    for (const std::string& path :
         {dir.File("missing/level.tlm"), dir.File("plain/level.tlm"), dir.File("folder.tlm")}) {
        EXPECT_EQ(SaveMap(path, drawn.engine, drawn.document), Error("Failed to open file"));
        // The document takes the path even when the save fails, just as a refused load does.
        EXPECT_EQ(drawn.document.mapFilePath, path);
    }

    const std::string path = dir.File("level.tlm");
    WriteFileBytes(path, "previous");
    // Fails after 100 bytes, long before the 2048 bytes of entries are written, so the save breaks
    // off in the middle of the data.
    const auto failAfter100 = [](const std::string&, const std::string&) {
        return std::make_unique<testing::FailingStream>(100);
    };
    EXPECT_EQ(SaveMap(path, drawn.engine, drawn.document, failAfter100),
              Error("Failed to write file.\nThe map was not saved; any file\nalready there is "
                    "unchanged."));
    EXPECT_EQ(ReadFileBytes(path), "previous");
    // The three entries are plain, folder.tlm and level.tlm, so a leftover temporary file would
    // make a fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3)
        << "no temporary file is left";
}

TEST(MapSave, PipeIsNotReplacedAndTheMessageSaysWhy) {
    TempDir dir;
    const std::string path = dir.File("pipe.tlm");
    // Nothing reads from this pipe. An ordinary blocking open for writing would wait for a reader
    // and hang the test, so it also shows that SaveMap does not do that.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    Drawn drawn;
    EXPECT_EQ(SaveMap(path, drawn.engine, drawn.document),
              Error("Failed to open file\nIt is not a plain file (a device or a pipe), so it was "
                    "left alone."));
    // Replacing the path by renaming a finished file over it would have turned the pipe into a
    // plain file.
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(MapSave, TileNumbersBeyond14BitsAreRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string path = dir.File("level.tlm");
    WriteFileBytes(path, "previous");
    // 16384 is 0x4000 and would be read back as tile 0 with the second flip. The other two values
    // would spill into both flip bits.
    for (const int tile : {16384, 65535, -1}) {
        // The set has 65536 tiles, so 16384 and 65535 are ordinary tiles in the engine and only
        // the file format limits them.
        MapEditBuffer engine = MakeEngine(32, 32, 65536);
        engine.SetEntry(7, 2, {tile, 0, 0});
        MapDocument document;
        // The message counts tiles from 1, so 16384 is named as tile 16385 and -1 as tile 0, while
        // the position 7,2 counts from 0.
        EXPECT_EQ(SaveMap(path, engine, document),
                  Error("Tile " + std::to_string(tile + 1) +
                        " at 7,2 cannot be stored in a map file (at most 16384 tiles).\nThe map "
                        "was not saved."))
            << tile;
        EXPECT_EQ(ReadFileBytes(path), "previous");
    }
    MapEditBuffer engine = MakeEngine(32, 32, 65536);
    // Tile 16383 with both flips sets all 16 bits of the value, the fullest entry the format can
    // hold.
    engine.SetEntry(7, 2, {16383, 1, 1});
    MapDocument document;
    EXPECT_EQ(SaveMap(path, engine, document), std::nullopt) << "the last tile that fits";
}

}  // namespace
}  // namespace tilvane
