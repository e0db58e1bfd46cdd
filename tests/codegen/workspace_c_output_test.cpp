/*
 * Drives GenerateSpriteSetC of a workspace through a recording view. Each test prepares the
 * workspace, sets onGenerateC to act as the dialog, runs the command and then checks the settings,
 * the stored set, the written files and the messages. The directory is worked out before the
 * dialog runs, and storing the edit buffer and writing wait until it is accepted. DrawShip leaves
 * an unsaved drawing behind, so that storing or not storing it can be seen.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/recording_view.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFileBytes;
using testing::StartedWorkspace;
using testing::TempDir;

const Message kNamesChanged{"Some sprite names were changed\nto make them valid identifiers.",
                            "Notice", MessageIcon::Warning};

// Draws the top row 1, 2, 3, 1, 0, 0, 0, 3 into the edit buffer and types a name.
void DrawShip(StartedWorkspace& s) {
    // With four pixels to a value and the leftmost in the lowest nibble, this row comes out as
    // 0x1321,0x3000, which the source is searched for below.
    const int topRow[] = {1, 2, 3, 1, 0, 0, 0, 3};
    for (int x = 0; x < 8; ++x) s.ws.editBuffer.SetPixel(x, 0, topRow[x]);
    // The space makes the name invalid as an identifier, so storing it also brings up the notice.
    s.view.nameText = "my ship";
}

// A set with a path replaces the directory chosen before, even by an empty one when the path is a
// bare file name. A set without a path leaves the earlier choice in place.
TEST(GenerateSpriteSetC, DirectoryComesFromTheSetFileAndCancelDoesNothing) {
    const struct {
        const char* filePath;
        const char* directory;
    } cases[] = {
        {"/games/sets/ships.tlx", "/games/sets/"},
        {"C:\\games\\ships.tlx", "C:\\games\\"},
        {"ships.tlx", ""},
        {"", "/chosen/before/"},
    };
    for (const auto& c : cases) {
        StartedWorkspace s;
        DrawShip(s);
        const SpriteSet before = s.ws.spriteSet;
        s.ws.filePath = c.filePath;
        s.ws.cSource = {"/chosen/before/", "ships", "ship"};
        // The starting text differs from each expected directory, so a dialog that is not run
        // fails the comparison.
        std::string seen = "(dialog not run)";
        s.view.onGenerateC = [&](CSourceSettings& settings) {
            seen = settings.directory;
            return false;
        };
        s.ws.GenerateSpriteSetC();
        EXPECT_EQ(seen, c.directory) << c.filePath;
        EXPECT_EQ(s.ws.cSource.directory, c.directory) << "kept for the next opening";
        EXPECT_EQ(s.ws.spriteSet, before) << "Cancel stores nothing";
        EXPECT_TRUE(s.view.messages.empty());
    }
}

TEST(GenerateSpriteSetC, CancelWritesNoFile) {
    TempDir dir;
    StartedWorkspace s;
    s.ws.filePath = dir.File("ships.tlx");
    // The names are filled in before cancelling, so a missing file is due to the Cancel and not to
    // empty settings.
    s.view.onGenerateC = [](CSourceSettings& settings) {
        settings.fileName = "ships";
        settings.arrayName = "ship";
        return false;
    };
    s.ws.GenerateSpriteSetC();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    EXPECT_EQ(s.ws.cSource.fileName, "ships") << "what was typed stays in the settings";
}

TEST(GenerateSpriteSetC, StoresWithAutoStoreEditThenWritesAndNotifies) {
    // The drawing and typed name reach the files only by being stored first. With the option off,
    // the set keeps its blank, unnamed sprite, and that is what gets written.
    for (const bool autoStore : {true, false}) {
        TempDir dir;
        StartedWorkspace s;
        DrawShip(s);
        s.ws.autoStoreEdit = autoStore;
        s.ws.filePath = dir.File("ships.tlx");
        s.view.onGenerateC = [&](CSourceSettings& settings) {
            EXPECT_EQ(settings.directory, dir.Path().string() + "/");
            settings.fileName = "ships";
            settings.arrayName = "ship";
            return true;
        };
        s.ws.GenerateSpriteSetC();

        const std::string header = ReadFileBytes(dir.File("ships.h"));
        const std::string source = ReadFileBytes(dir.File("ships.c"));
        // Stops here if the header is not there or not as expected; the set has one sprite in both
        // rounds, as storing replaces it and adds none.
        ASSERT_THAT(header, HasSubstr("#define SHIP_NO 1\n"));
        if (autoStore) {
            EXPECT_EQ(s.ws.spriteSet.At(0).GetName(), "my ship");
            EXPECT_THAT(header, HasSubstr("/* Sprite names\n*/\n#define MY_SHIP 0\n\n"));
            EXPECT_THAT(source, HasSubstr("/* Object 1 */\n0x1321,0x3000,0x0000,"));
            EXPECT_EQ(s.view.messages, std::vector<Message>{kNamesChanged});
        } else {
            EXPECT_EQ(s.ws.spriteSet.At(0).GetName(), "");
            EXPECT_THAT(header, Not(HasSubstr("Sprite names")));
            EXPECT_THAT(source, HasSubstr("/* Object 1 */\n0x0000,0x0000,"));
            // A blank name is no changed name, so there is no notice either.
            EXPECT_TRUE(s.view.messages.empty());
        }
    }
}

TEST(GenerateSpriteSetC, MessagesFollowTheFileOrderThenTheNotice) {
    TempDir dir;
    StartedWorkspace s;
    DrawShip(s);
    // A folder under the source's name: the source cannot be created, so the
    // header is not replaced either.
    std::filesystem::create_directory(dir.File("ships.c"));
    testing::WriteFileBytes(dir.File("ships.h"), "previous header");
    s.ws.cSource = {dir.Path().string() + "/", "ships", "ship"};
    s.view.onGenerateC = [](CSourceSettings&) { return true; };
    s.ws.GenerateSpriteSetC();
    EXPECT_EQ(ReadFileBytes(dir.File("ships.h")), "previous header");
    EXPECT_EQ(s.view.messages,
              (std::vector<Message>{{"Failed to write header file", "Error", MessageIcon::Error},
                                    {"Failed to create source file", "Error", MessageIcon::Error}}));

    // The view keeps adding to its list, so the messages of the first run have to go before the
    // second is compared.
    s.view.messages.clear();
    // Now neither file can be created, and the header's message changes from write to create.
    s.ws.cSource.directory = dir.File("missing") + "/";
    s.ws.GenerateSpriteSetC();
    EXPECT_EQ(s.view.messages, (std::vector<Message>{
                                   {"Failed to create header file", "Error", MessageIcon::Error},
                                   {"Failed to create source file", "Error", MessageIcon::Error}}));
}

}  // namespace
}  // namespace tilvane
