/*
 * Checks how a workspace saves its sprite set to a file and loads it back, using a temporary
 * folder for each case. With auto store/edit on, a save first puts the edit buffer into the
 * current sprite, and a load brings a sprite into the buffer. The recording view keeps the
 * messages and calls by which the tests see what the user would be shown. Refused saves must leave
 * the file already there as it was, and refused loads must leave the set, the C source settings
 * and the buffer alone, though the path is still taken over.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "formats/sprite_set_file.h"
#include "support/failing_stream.h"
#include "support/recording_view.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::ReadFileBytes;
using testing::StartedWorkspace;
using testing::TempDir;
using testing::WriteFileBytes;

// Counts what lies directly in the folder, which shows up temporary files left by a save.
size_t EntriesIn(const std::filesystem::path& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// The sprites differ in height (8, 16, 32), name and, by mode, bank (4 to 6) or pixel colour (200
// to 202), so a mix-up shows. Colours from 200 up exist only with 256 colours.
SpriteSet ThreeSprites(bool sixteen) {
    SpriteSet set = SpriteSet::MakeInitial();
    set.Clear();
    set.is16Colour = sixteen ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        Sprite s = set.MakeBlankSprite();
        s.SetSize(16, 8 << i);
        if (sixteen) s.SetBank(4 + i);
        s.SetName("s" + std::to_string(i));
        s.SetPixel(1, 1, sixteen ? 9 : 200 + i);
        set.Append(s);
    }
    return set;
}

// Writes the formatted set straight to disk, so that load tests don't depend on SaveSpriteSet.
std::string WriteSet(const TempDir& dir, const std::string& name, const SpriteSet& set,
                     const CSourceSettings& c = {}) {
    const std::string path = dir.File(name);
    WriteFileBytes(path, FormatSpriteSetFile(set, c));
    return path;
}

void ExpectOneError(const testing::RecordingView& view, const std::string& text) {
    // Guards the index below. A failed assertion leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], (Message{text, "Error", MessageIcon::Error}));
}

TEST(WorkspaceFiles, SaveThenLoadGivesBackTheDocument) {
    TempDir dir;
    StartedWorkspace source;
    source.ws.editBuffer.SetPixel(2, 3, 6);
    source.view.nameText = "hero";
    source.ws.AddSprite();
    source.ws.cSource = {"/out/", "hero", "HERO"};
    const std::string path = dir.File("set.tlx");
    source.ws.SaveSpriteSet(path);
    EXPECT_TRUE(source.view.messages.empty());
    EXPECT_EQ(source.ws.filePath, path);

    StartedWorkspace target;
    target.ws.LoadSpriteSet(path);
    EXPECT_TRUE(target.view.messages.empty());
    // The save has stored the buffer in the source's set by now, so that set is what the file
    // should hold.
    EXPECT_EQ(target.ws.spriteSet, source.ws.spriteSet);
    EXPECT_EQ(target.ws.cSource, source.ws.cSource);
    EXPECT_EQ(target.ws.objectCount, 2);
    EXPECT_EQ(target.ws.filePath, path);
    // Auto Store/Edit brings sprite 1 into the buffer.
    EXPECT_EQ(target.ws.editBuffer.Pixels()[2 + 3 * 8], 6);
    EXPECT_EQ(target.view.nameText, "hero");
}

TEST(WorkspaceFiles, LoadRefreshesTheWorkspaceInOrder) {
    TempDir dir;
    StartedWorkspace started;
    // A palette number other than 0 shows that loading a 256-colour set puts it back to 0.
    started.ws.paletteNumber = 5;
    // Sprites are numbered from 1 here, so this is the one at index 0, named s0.
    started.ws.currentObject = 1;
    const std::string path = WriteSet(dir, "a.tlx", ThreeSprites(false));
    started.ws.LoadSpriteSet(path);
    // The whole list is compared, so a view call that is added, lost or moved fails the test. The
    // ranges for sprites and colours are set before the sprite's name is shown and the controls
    // are written for the last time.
    const std::vector<std::string> expected = {
        "WriteControls",
        "SetObjectRange 3",
        "EnablePaletteControls off",
        "SetColourNumberRange 255",
        "EnableDeleteCurrent on",
        "ReadControls",    // ChangeColourNumbers
        "SetNameText s0",  // EditSprite
        "WriteControls",
    };
    EXPECT_EQ(started.view.calls, expected);
    EXPECT_EQ(started.ws.currentObject, 1);
    EXPECT_EQ(started.ws.paletteNumber, 0);
    EXPECT_FALSE(started.view.paletteControlsEnabled);
    EXPECT_EQ(started.view.colourRange, 255);
    EXPECT_EQ(started.ws.editBuffer.PaletteSize(), 256);
    // The buffer has taken the sprite's width of 16, so pixel (1, 1) is at index 17.
    EXPECT_EQ(started.ws.editBuffer.Pixels()[1 + 1 * 16], 200);
}

// Notes the foreground number each time the controls are written.
struct ShownNumbersView : testing::RecordingView {
    std::vector<int> shownForeground;
    void WriteControls() override {
        RecordingView::WriteControls();
        // Reads through the workspace pointer, which must therefore be set before the controls are
        // first written.
        shownForeground.push_back(workspace->foregroundNumber);
    }
};

TEST(WorkspaceFiles, Loading16ColoursAfter256HoldsTheColourNumbers) {
    TempDir dir;
    ShownNumbersView view;
    Workspace ws(view);
    view.workspace = &ws;
    ws.Start();
    ws.LoadSpriteSet(WriteSet(dir, "a.tlx", ThreeSprites(false)));
    // Both numbers are too high for 16 colours and must be held at 15, not wrapped: 200 % 16 would
    // give 8 and 100 % 16 would give 4.
    ws.foregroundNumber = 200;
    ws.backgroundNumber = 100;
    // No sprite is brought into the buffer by the next load, yet the buffer's own palette size and
    // foreground must still follow the new set.
    ws.autoStoreEdit = false;
    // Forgets the earlier writes, so that the list at the end covers the second load alone. A
    // single 15 there means the number was lowered before the controls were written.
    view.shownForeground.clear();
    ws.LoadSpriteSet(WriteSet(dir, "b.tlx", ThreeSprites(true)));
    EXPECT_EQ(view.colourRange, 15);
    EXPECT_TRUE(view.paletteControlsEnabled);
    EXPECT_EQ(ws.foregroundNumber, 15);
    EXPECT_EQ(ws.backgroundNumber, 15);
    EXPECT_EQ(ws.editBuffer.PaletteSize(), 16);
    EXPECT_EQ(ws.editBuffer.Foreground(), 15);
    EXPECT_EQ(view.shownForeground, std::vector<int>{15}) << "the controls never show 200";
}

TEST(WorkspaceFiles, WithoutAutoStoreEditTheBufferKeepsItsImage) {
    TempDir dir;
    StartedWorkspace started;
    started.ws.autoStoreEdit = false;
    started.ws.editBuffer.SetPixel(0, 0, 3);
    started.ws.LoadSpriteSet(WriteSet(dir, "a.tlx", ThreeSprites(true)));
    EXPECT_EQ(started.ws.spriteSet, ThreeSprites(true));
    // The loaded sprites are 16 wide, so a width of 8 shows that none of them reached the buffer.
    EXPECT_EQ(started.ws.editBuffer.Width(), 8);
    EXPECT_EQ(started.ws.editBuffer.Pixels()[0], 3);
}

TEST(WorkspaceFiles, SaveStoresTheBufferFirstOnlyWithAutoStoreEdit) {
    for (const bool autoStore : {true, false}) {
        TempDir dir;
        StartedWorkspace started;
        started.ws.autoStoreEdit = autoStore;
        started.ws.editBuffer.SetPixel(4, 4, 11);
        started.view.nameText = "drawn";
        const std::string path = dir.File("set.tlx");
        started.ws.SaveSpriteSet(path);
        // The file is parsed directly, without a second workspace. With the option off it must
        // hold the sprite as it was before the drawing, and in both cases it must match the set in
        // memory.
        const SpriteSetReadResult read = ReadSpriteSetFile(ReadFileBytes(path));
        ASSERT_EQ(read.status, SpriteSetReadStatus::Loaded);
        EXPECT_EQ(read.document.set.At(0).GetPixel(4, 4), autoStore ? 11 : 0) << autoStore;
        EXPECT_EQ(read.document.set.At(0).GetName(), autoStore ? "drawn" : "") << autoStore;
        EXPECT_EQ(read.document.set, started.ws.spriteSet) << autoStore;
    }
}

TEST(WorkspaceFiles, PathThatCannotBeCreatedStoresNothing) {
    TempDir dir;
    WriteFileBytes(dir.File("plain"), "a file, not a folder");
    std::filesystem::create_directory(dir.File("folder.tlx"));
    // The folder is missing, a plain file stands where a folder is needed, or a folder stands
    // where the file should go.
    for (const std::string& path :
         {dir.File("missing/folder/set.tlx"), dir.File("plain/set.tlx"), dir.File("folder.tlx")}) {
        StartedWorkspace started;
        // A pixel not yet stored: if the set stays equal to its copy, the save found the path
        // unusable before storing the buffer.
        started.ws.editBuffer.SetPixel(1, 1, 9);
        const SpriteSet before = started.ws.spriteSet;
        started.ws.SaveSpriteSet(path);
        ExpectOneError(started.view, "Failed to open file");
        EXPECT_EQ(started.ws.spriteSet, before) << path;
        EXPECT_EQ(started.ws.filePath, path);
    }
    EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "no temporary file is left behind";
}

TEST(WorkspaceFiles, PipeIsNotReplacedAndTheMessageSaysWhy) {
    TempDir dir;
    const std::string path = dir.File("pipe.tlx");
    // Opening a pipe for writing normally waits for a reader, so a save that simply opened it
    // would hang the test.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    StartedWorkspace started;
    const SpriteSet before = started.ws.spriteSet;
    started.ws.editBuffer.SetPixel(1, 1, 9);
    started.ws.SaveSpriteSet(path);
    ExpectOneError(started.view,
                   "Failed to open file\nIt is not a plain file (a device or a pipe), so it was "
                   "left alone.");
    EXPECT_EQ(started.ws.spriteSet, before) << "nothing stored";
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(WorkspaceFiles, UnwritableFolderOrFileKeepsThePreviousFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders and files";
    TempDir dir;
    StartedWorkspace started;
    const std::string path = dir.File("set.tlx");
    WriteFileBytes(path, "previous");
    // Renaming a new file over this one needs write permission on the folder only, so the save
    // must respect the file's own permission as well.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    started.ws.SaveSpriteSet(path);
    ExpectOneError(started.view, "Failed to open file");
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // Now the file can be written but the folder can't, so no temporary file can be made beside
    // it.
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // ExpectOneError wants exactly one message, so the first one has to go.
    started.view.messages.clear();
    started.ws.SaveSpriteSet(path);
    ExpectOneError(started.view, "Failed to open file");
    // Given back so that the folder's contents can be deleted again.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFileBytes(path), "previous");
}

TEST(WorkspaceFiles, SaveFailingMidwayKeepsThePreviousFileByteForByte) {
    TempDir dir;
    const std::string path = dir.File("set.tlx");
    const std::string previous = FormatSpriteSetFile(ThreeSprites(true), {"old/", "old", "OLD"});
    WriteFileBytes(path, previous);
    // Failures from the very start to far into the data; 22 is the length of the three header
    // lines, 13 + 5 + 4 characters.
    for (std::streamsize limit : {0, 1, 22, 3000, 3182}) {
        StartedWorkspace started;
        // Replaces the opener for this workspace and ignores both arguments, so the save writes to
        // a stream that fails at the limit.
        started.ws.saveStreamOpener = [limit](const std::string&, const std::string&) {
            return std::make_unique<testing::FailingStream>(limit);
        };
        started.ws.SaveSpriteSet(path);
        ExpectOneError(
            started.view,
            "Failed to write file.\nThe sprite set was not saved; any file\nalready there is "
            "unchanged.");
        EXPECT_EQ(ReadFileBytes(path), previous) << limit;
        EXPECT_EQ(EntriesIn(dir.Path()), 1u) << limit;
    }
}

TEST(WorkspaceFiles, SetTooLargeToLoadBackIsNotSaved) {
    TempDir dir;
    StartedWorkspace started;
    // The set already holds one sprite, so adding the maximum of 65536 makes 65537, one too many.
    started.ws.spriteSet.InsertAt(0, kMaxSpriteSetCount, started.ws.spriteSet.MakeBlankSprite());
    const std::string path = dir.File("set.tlx");
    WriteFileBytes(path, "previous");
    started.ws.SaveSpriteSet(path);
    ExpectOneError(started.view,
                   "This sprite set has more than 65536 sprites\nand cannot be saved.");
    EXPECT_EQ(ReadFileBytes(path), "previous");
}

TEST(WorkspaceFiles, LoadRefusalsChangeNothingButThePath) {
    TempDir dir;
    std::string newer = FormatSpriteSetFile(SpriteSet::MakeInitial(), {});
    // Skips the 13 characters of the signature line and replaces the nine of the two version
    // lines. The 0.5 in the expected message comes from here.
    newer.replace(13, 9, "0002\n0.5\n");
    WriteFileBytes(dir.File("newer.tlx"), newer);
    WriteFileBytes(dir.File("empty.tlx"), "");
    WriteFileBytes(dir.File("foreign.tlx"), "BM this is a bitmap\n");
    std::filesystem::create_directory(dir.File("folder.tlx"));
    // Opening a pipe for reading normally waits for a writer, so the load has to refuse it without
    // such an open.
    ASSERT_EQ(::mkfifo(dir.File("pipe.tlx").c_str(), 0600), 0);
    // Sparse, so the size is there without the bytes.
    WriteFileBytes(dir.File("huge.tlx"), "%$TLX_FILE$%\n0001\n0.2\n");
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(dir.File("huge.tlx"), kMaxSpriteSetFileBytes + 1);
    const std::pair<std::string, std::string> cases[] = {
        {dir.File("pipe.tlx"), "Failed to open file"},
        {dir.File("huge.tlx"),
         "This sprite set file is damaged (it is larger than 512 MB).\nIt cannot be loaded; the "
         "sprite set has not been changed."},
        {dir.File("missing.tlx"), "Failed to open file"},
        {dir.File("folder.tlx"), "Failed to open file"},
        {dir.File("empty.tlx"), "Not a Tilvane Sprite File!"},
        {dir.File("foreign.tlx"), "Not a Tilvane Sprite File!"},
        {dir.File("newer.tlx"),
         "Cannot load this file.\nYou need at least version 0.5\nof this software"},
    };
    for (const auto& [path, text] : cases) {
        StartedWorkspace started;
        started.ws.cSource = {"keep/", "k", "K"};
        // An unstored pixel and settings of its own give each workspace something that a half-done
        // load would overwrite.
        started.ws.editBuffer.SetPixel(0, 0, 4);
        const SpriteSet set = started.ws.spriteSet;
        const std::vector<int> pixels = started.ws.editBuffer.Pixels();
        started.ws.LoadSpriteSet(path);
        ExpectOneError(started.view, text);
        EXPECT_EQ(started.ws.filePath, path);
        EXPECT_EQ(started.ws.spriteSet, set) << path;
        EXPECT_EQ(started.ws.cSource, (CSourceSettings{"keep/", "k", "K"})) << path;
        EXPECT_EQ(started.ws.editBuffer.Pixels(), pixels) << path;
        // A refused load must not even refresh the controls; the message is all the view gets.
        EXPECT_TRUE(started.view.calls.empty()) << path;
    }
}

}  // namespace
}  // namespace tilvane
