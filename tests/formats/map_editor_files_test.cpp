/*
 * Drives the map editor's Save and Load through a recording view that answers the file dialogs and
 * logs messages, cursor calls and refreshes. Each test starts from the same drawn map, queues a
 * path or a cancel in fileAnswers, runs Save or Load, then compares the engine, the document and
 * what the view recorded. The engine and the document hold separate copies of the key mappings, so
 * a load has to bring both up to date.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/map/map_editor.h"
#include "support/failing_stream.h"
#include "support/map_file_support.h"
#include "support/recording_map_editor_view.h"
#include "support/temp_dir.h"

namespace tilvane {
namespace {

using testing::MakeTiles;
using testing::OpenWith;
using testing::RecordedMapEditor;
using testing::TempDir;

// A 256-colour editor of 20 tiles with a drawn 512x512 text map, mappings
// and C settings.
struct DrawnMap : RecordedMapEditor {
    TempDir dir;
    std::string path = dir.File("level.tlm");

    // The size is applied before the press, because cell 63,40 needs the 64 x 64 map of size index
    // 3, and the tile and flip are set before it so that the press plots them. tileNumber counts
    // from 1 and stored entries from 0, so 7 ends up as {6, 1, 0}.
    DrawnMap() {
        OpenWith(editor, MakeTiles(20));
        editor.document.sizeIndex = 3;
        editor.ApplyMapSize();
        editor.tileNumber = 7;
        editor.flipHorizontal = true;
        editor.ChangeTile();
        editor.ChangeFlips();
        editor.engine.PressAt(63, 40);
        KeyMappings m;
        m.Set('A', 4);
        m.Set(' ', 0);
        editor.document.keyMappings = m;
        editor.engine.SetKeyMappings(m);
        editor.document.cSource = {"/tmp/gfx/", "level", "bg"};
        // Drops the calls made during this setup, so later checks see just those of Save and Load.
        view.calls.clear();
    }
};

TEST(MapEditorFiles, SaveThenLoadGivesTheSameMapMappingsAndSettings) {
    DrawnMap f;
    f.view.fileAnswers = {f.path};
    f.editor.Save();
    ASSERT_EQ(f.view.filesAsked.size(), 1u);
    EXPECT_TRUE(f.view.filesAsked[0].save);
    EXPECT_EQ(f.view.filesAsked[0].initialName, "");
    EXPECT_EQ(f.editor.document.mapFilePath, f.path);
    EXPECT_TRUE(f.view.messages.empty());
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"WaitCursor on", "WaitCursor off"}));
    const std::vector<MapEntry> saved = f.editor.engine.Map().Entries();
    // Copied after the save, so it already holds the new path and the comparison after the load
    // covers that too.
    const MapDocument document = f.editor.document;

    // Another map, other mappings and settings, then the file again.
    f.editor.document.sizeIndex = 0;
    f.editor.ApplyMapSize();
    f.editor.engine.ClearToPen();
    f.editor.document.keyMappings = {};
    f.editor.engine.SetKeyMappings({});
    f.editor.document.cSource = {};
    f.view.fileAnswers = {f.path};
    f.editor.Load();
    ASSERT_EQ(f.view.filesAsked.size(), 2u);
    EXPECT_FALSE(f.view.filesAsked[1].save);
    EXPECT_EQ(f.view.filesAsked[1].initialName, f.path);
    EXPECT_TRUE(f.view.messages.empty());
    EXPECT_EQ(f.editor.engine.Map().Entries(), saved);
    // Checks one cell against fixed values, since two lists could agree and still both be wrong.
    EXPECT_EQ(f.editor.engine.Map().EntryAt(63, 40), (MapEntry{6, 1, 0}));
    EXPECT_EQ(f.editor.document, document);
    EXPECT_EQ(f.editor.engine.GetKeyMappings(), document.keyMappings);
    EXPECT_EQ(f.view.positionGeometry, (std::vector<int>{64, 64, 32, 32}));
}

TEST(MapEditorFiles, ARotateScaleFileSwitchesTheWindowToItsKindAndSize) {
    DrawnMap f;
    f.editor.document.rotateScale = true;
    // The kind goes first because the size index is looked up in the table of the current kind:
    // index 2 means 64 x 64 here.
    f.editor.ApplyMapKind();
    f.editor.document.sizeIndex = 2;
    f.editor.ApplyMapSize();
    f.view.fileAnswers = {f.path};
    f.editor.Save();
    f.editor.document.rotateScale = false;
    f.editor.ApplyMapKind();
    ASSERT_EQ(f.view.sizeLabels[0], "256x256");

    f.view.fileAnswers = {f.path};
    f.editor.Load();
    EXPECT_TRUE(f.editor.document.rotateScale);
    EXPECT_TRUE(f.editor.engine.Map().IsRotateScale());
    EXPECT_EQ(f.editor.engine.Map().Width(), 64);
    EXPECT_EQ(f.view.sizeLabels[0], "128x128");
    EXPECT_FALSE(f.view.tileFlipsEnabled);
    EXPECT_EQ(f.view.tileMaximum, 20);
    // The loaded map with its table size became the undo copy.
    const std::vector<MapEntry> loaded = f.editor.engine.Map().Entries();
    f.editor.UndoMap();
    EXPECT_EQ(f.editor.engine.Map().Entries(), loaded);
}

TEST(MapEditorFiles, ARefusedLoadChangesNothingButThePath) {
    DrawnMap f;
    testing::WriteFileBytes(f.path, "not a map\n");
    const testing::MapSnapshot before(f.editor.engine, f.editor.document);
    // Taken after the fixture's own resizing, so a difference later can come only from Load.
    const int positionResets = f.view.positionResets;
    f.view.fileAnswers = {f.path};
    f.editor.Load();
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_EQ(f.view.messages[0],
              (Message{"Not a Tilvane Map File!", "Error", MessageIcon::Error}));
    // The snapshot does not compare the path, which is why it can match although the next check
    // finds the path changed.
    EXPECT_EQ(testing::MapSnapshot(f.editor.engine, f.editor.document), before);
    EXPECT_EQ(f.editor.document.mapFilePath, f.path);
    EXPECT_EQ(f.view.positionResets, positionResets) << "no refresh after a refusal";
}

TEST(MapEditorFiles, CancelledDialogsDoNothing) {
    DrawnMap f;
    f.view.fileAnswers = {std::nullopt, std::nullopt};
    f.editor.Save();
    f.editor.Load();
    EXPECT_EQ(f.view.filesAsked.size(), 2u);
    EXPECT_TRUE(f.view.calls.empty()) << "no wait cursor";
    EXPECT_TRUE(f.view.messages.empty());
    EXPECT_EQ(f.editor.document.mapFilePath, "");
}

TEST(MapEditorFiles, AFailedWriteIsReportedAndKeepsThePreviousFile) {
    DrawnMap f;
    testing::WriteFileBytes(f.path, "previous");
    // The stream gives out after 100 bytes, and the 64 x 64 map needs 8192 for its entries alone,
    // so the write fails partway.
    f.editor.saveStreamOpener = [](const std::string&, const std::string&) {
        return std::make_unique<testing::FailingStream>(100);
    };
    f.view.fileAnswers = {f.path};
    f.editor.Save();
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_EQ(f.view.messages[0].title, "Error");
    EXPECT_EQ(testing::ReadFileBytes(f.path), "previous");
    EXPECT_EQ(f.view.calls.back(), "WaitCursor off") << "the message comes after the cursor";
}

}  // namespace
}  // namespace tilvane
