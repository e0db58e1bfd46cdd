/*
 * Runs the map editor's GenerateC against a recording view, whose onGenerateC callback takes the
 * place of the dialog. The callback receives the document's C settings by reference, and its
 * return value decides whether the header and source are written. What happened is then read back
 * from a temporary folder and from the messages the view collected.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/map/map_editor.h"
#include "support/recording_map_editor_view.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::MakeTiles;
using testing::OpenWith;
using testing::RecordedMapEditor;
using testing::TempDir;

TEST(MapEditorGenerateC, TheMapFilesFolderIsPresetAndTheDialogRunsOnTheWindowsSettings) {
    TempDir dir;
    RecordedMapEditor f;
    OpenWith(f.editor, MakeTiles(4));
    f.editor.document.cSource = {"/elsewhere/", "level", "bg"};
    f.editor.document.mapFilePath = dir.File("maps.tlm");
    // The address is kept to show that the dialog edits document.cSource itself and not a copy.
    CSourceSettings* given = nullptr;
    std::string directoryShown;
    f.view.onGenerateC = [&](CSourceSettings& settings) {
        given = &settings;
        directoryShown = settings.directory;
        return true;
    };
    f.editor.GenerateC();
    EXPECT_EQ(given, &f.editor.document.cSource);
    // The folder of maps.tlm replaces /elsewhere/ before the dialog opens, and it keeps its
    // closing slash.
    EXPECT_EQ(directoryShown, dir.Path().string() + "/");
    EXPECT_TRUE(f.view.messages.empty());
    const std::string header = testing::ReadFileBytes(dir.File("level.h"));
    EXPECT_NE(header.find("#define BG_DATA_LEN 1024\n"), std::string::npos);
    EXPECT_NE(testing::ReadFileBytes(dir.File("level.c")).find("bg_data[1024]"), std::string::npos);
}

TEST(MapEditorGenerateC, CancelWritesNothingAndAFolderThatIsNotThereIsReported) {
    TempDir dir;
    RecordedMapEditor f;
    OpenWith(f.editor, MakeTiles(4));
    f.editor.document.cSource = {dir.File("missing") + "/", "level", "bg"};
    f.view.onGenerateC = [](CSourceSettings&) { return false; };
    f.editor.GenerateC();
    EXPECT_TRUE(f.view.messages.empty());

    // The settings still name the missing folder; each file reports its own failure, the header
    // first.
    f.view.onGenerateC = [](CSourceSettings&) { return true; };
    f.editor.GenerateC();
    ASSERT_EQ(f.view.messages.size(), 2u);
    EXPECT_EQ(f.view.messages[0].text, "Failed to create header file");
    EXPECT_EQ(f.view.messages[1].text, "Failed to create source file");
}

}  // namespace
}  // namespace tilvane
