/*
 * Drives the map editor window through mouse and key events on its controls and checks the map
 * buffer, the document, the control texts and the recorded prompts. The window runs as a dialog,
 * so a test body is a lambda that the headless platform runs while the click that opened the
 * window is still waiting. Dialogs opened from inside are scripted the same way, and their
 * actions, like the answers to file and yes/no questions, must be queued before the click that
 * needs them. The map, pen and document carry over from one opening to the next, which several
 * tests rely on.
 */
#include "ui/map_editor_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <functional>

#include "support/headless_platform.h"
#include "support/temp_dir.h"
#include "ui/key_mappings_dialog.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/map_canvas.h"
#include "ui/map_editor_window_table.h"
#include "ui/map_position_view.h"
#include "ui/pixel_preview.h"
#include "ui/platform/spin.h"
#include "ui/sprite_canvas.h"

namespace tilvane {
namespace {

using testing::HeadlessPlatform;
using ui::MainWindow;
using ui::MapEditorWindow;

// Counts the key releases that reach a widget.
struct ReleaseCounter : QObject {
    int releases = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) ++releases;
        // False lets the counted event go on to the widget, so counting does not change what is
        // being tested.
        return false;
    }
};

// Counts the tooltip requests that reach a widget.
struct ToolTipCounter : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) ++seen;
        return false;
    }
};

// A pointer movement with no button held over widget at pos. (QTest moves the system
// cursor instead, which does not reliably reach a widget of an offscreen window.)
void Hover(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The main window with its map editor, opened through the "Map Editor" button.
struct MapEditorWindowTest : ::testing::Test {
    // Built before the main window and destroyed after it, so the window has the headless prompts
    // and dialogs for its whole life. The references below point into main and must stay declared
    // after it.
    HeadlessPlatform platform;
    MainWindow main;
    Workspace& ws = main.GetWorkspace();
    MapEditorWindow& window = main.MapWindow();
    MapEditor& editor = window.Editor();
    // Const, so the tests change the map through the window's controls and read the outcome here.
    const MapEditBuffer& engine = editor.engine;

    MapEditorWindowTest() {
        // The key tests need keyboard focus, which Qt gives within an active window, so the window
        // is shown and activated before a test body runs.
        main.show();
        main.activateWindow();
        QApplication::processEvents();
    }

    // Presses "Map Editor", does what inside the map editor window and leaves it with
    // "Exit"; false when the window did not open.
    bool Open(const std::function<void()>& what = [] {}) {
        // The run count tells whether the click opened a dialog. If it did not, the queued action
        // is taken back, or it would wait there and run in the next dialog instead.
        const int runs = platform.dialogs.runs;
        platform.dialogs.actions.push_back([&](QDialog& dialog) {
            EXPECT_EQ(&dialog, &window);
            EXPECT_TRUE(ws.mapEditorOpen);
            // A failed ASSERT inside what returns from that lambda alone, so the Exit press below
            // still follows. The captures by reference hold because the action runs during the
            // mouseClick, before Open returns.
            what();
            if (editor.initialised) Click(ui::kMapExitButton);
            EXPECT_FALSE(editor.initialised) << "the map editor stayed open";
        });
        QTest::mouseClick(main.Controls().Button(ui::kMapEditorButton), Qt::LeftButton);
        if (platform.dialogs.runs == runs) {
            platform.dialogs.actions.pop_back();
            return false;
        }
        return true;
    }
    void AddSprites(int n) {
        // Adds to the one sprite the workspace starts with, so AddSprites(299) makes 300 tiles.
        for (int i = 0; i < n; ++i) ws.AddSprite();
    }
    void SwitchColourMode() {
        // The answer is queued first because the click asks its question at once. The box toggles,
        // so a second call goes back to 16 colours.
        platform.prompts.yesNoAnswers.push_back(true);
        QTest::mouseClick(main.Controls().CheckBox(ui::kColourModeCheck), Qt::LeftButton);
    }

    QLineEdit* Edit(int id) { return window.Controls().Edit(id); }
    QComboBox* List(int id) { return window.Controls().List(id); }
    QCheckBox* Check(int id) { return window.Controls().CheckBox(id); }
    ui::Spin* SpinOf(int id) { return window.Controls().SpinControl(id); }
    void Click(int id) {
        QWidget* control = window.Controls().Find(id);
        ASSERT_NE(control, nullptr) << id;
        QTest::mouseClick(control, Qt::LeftButton);
    }
    void Retype(int id, const QString& text) {
        Edit(id)->setFocus();
        // With the old text selected, the first key replaces it. The keys arrive one at a time and
        // the window reacts to each stage: 290 is taken as 2, 29 and then 290. An empty text has
        // no keys to send, so Delete removes the selection.
        Edit(id)->selectAll();
        if (text.isEmpty()) QTest::keyClick(Edit(id), Qt::Key_Delete);
        QTest::keyClicks(Edit(id), text);
    }
    // Presses the map canvas over cell (x, y) at the canvas's zoom and scroll.
    void PressCell(int x, int y) {
        ui::MapCanvas& canvas = window.Canvas();
        const int cell = canvas.CellSize();
        // The cell is a map cell and has to be in view. At zoom 1 without scroll, (5, 6) becomes
        // the point (44, 52). The first move puts the pointer there before the press; the last,
        // with no button held, leaves no stroke running.
        const QPoint at((x - canvas.ScrollX()) * cell + cell / 2,
                        (y - canvas.ScrollY()) * cell + cell / 2);
        Hover(&canvas, at);
        QTest::mousePress(&canvas, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, at);
        Hover(&canvas, at);
    }
    // The Text Mappings button, mapping key to tile (0-based) in the dialog and leaving it
    // with OK.
    void MapKey(char key, int tile) {
        // Queued before the click below, which returns when the dialog has closed again.
        platform.dialogs.actions.push_back([key, tile](QDialog& dialog) {
            auto& mappings = static_cast<ui::KeyMappingsDialog&>(dialog);
            // The key list starts with the space, character 32, so '5', which is 53, is item 21.
            // The key must therefore be 32 or above. Set stores the pair before OK leaves the
            // dialog.
            mappings.Controls().List(ui::KeyMappingsDialog::kKeyList)->setCurrentIndex(key - 32);
            mappings.Controls().List(ui::KeyMappingsDialog::kTileList)->setCurrentIndex(tile);
            mappings.Controls().Button(ui::KeyMappingsDialog::kSetButton)->click();
            mappings.Controls().Button(ui::kIdOk)->click();
        });
        Click(ui::kMapTextMappingsButton);
        // Back from the dialog, as the window system hands the keyboard back.
        window.activateWindow();
        QApplication::processEvents();
    }
};

TEST_F(MapEditorWindowTest, TheFirstOpeningWithOneSpriteShowsTileOneOfOneOnA32By32TextMap) {
    // The ASSERT matters: if the window did not open, the lambda would not run and its checks
    // would be skipped without a failure.
    ASSERT_TRUE(Open([&] {
        EXPECT_EQ(window.windowTitle(), "Tilvane Map Editor");
        EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(window.windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_EQ(SpinOf(ui::kMapTileSpin)->Minimum(), 1);
        EXPECT_EQ(SpinOf(ui::kMapTileSpin)->Maximum(), 1);
        EXPECT_EQ(SpinOf(ui::kMapZoomSpin)->Minimum(), 0);
        EXPECT_EQ(SpinOf(ui::kMapZoomSpin)->Maximum(), 4);
        // The edit counts tiles from 1 and the engine from 0, so "1" stands for tile 0.
        EXPECT_EQ(Edit(ui::kMapTileEdit)->text(), "1");
        EXPECT_EQ(Edit(ui::kMapZoomEdit)->text(), "1");
        EXPECT_EQ(List(ui::kMapModeList)->currentText(), "Plot");
        ASSERT_EQ(List(ui::kMapSizeList)->count(), 4);
        EXPECT_EQ(List(ui::kMapSizeList)->currentText(), "256x256");
        EXPECT_EQ(List(ui::kMapSizeList)->itemText(3), "512x512");
        EXPECT_FALSE(Check(ui::kMapRotateScaleCheck)->isChecked());
        EXPECT_FALSE(Check(ui::kMapRotateScaleCheck)->isEnabled()) << "a 16-colour set";
        EXPECT_TRUE(Check(ui::kMapFlipHorizCheck)->isEnabled());
        EXPECT_EQ(window.ControlText(ui::kMapPositionLabel), "0,0");
        EXPECT_EQ(engine.Map().Width(), 32);
        EXPECT_EQ(engine.Map().Height(), 32);
        EXPECT_FALSE(engine.Map().IsRotateScale());
        EXPECT_EQ(engine.TileCount(), 1);
        EXPECT_EQ(window.Canvas().Zoom(), 1);
        EXPECT_EQ(window.Canvas().size(), QSize(256, 256));
        // The position view has one pixel for a map cell, and the 256-pixel map is 32 cells of 8
        // pixels.
        EXPECT_EQ(window.PositionView().size(), QSize(32, 32));
        EXPECT_EQ(window.TilePreview().size(), QSize(32, 32));
    }));
    EXPECT_FALSE(ws.mapEditorOpen);
}

TEST_F(MapEditorWindowTest, EveryControlStandsWhereTheTablePutsIt) {
    ASSERT_TRUE(Open([&] {
        const ui::DialogUnits& units = window.Controls().Units();
        EXPECT_EQ(window.size(), QSize(units.ToPixelsX(372), units.ToPixelsY(276)));
        for (const ui::ControlRow& row : ui::MapEditorWindowTable().rows) {
            // A row without an id has nothing by which its control could be looked up.
            if (row.id == ui::kNoId) continue;
            SCOPED_TRACE(row.id);
            QWidget* control = window.Controls().Find(row.id);
            ASSERT_NE(control, nullptr);
            const QRect place = units.ToPixels(row.rect);
            EXPECT_EQ(control->pos(), place.topLeft());
            if (row.kind == ui::ControlKind::Frame) continue;  // the views size themselves
            EXPECT_EQ(control->width(), place.width());
            if (row.kind != ui::ControlKind::DropDownList) {
                EXPECT_EQ(control->height(), place.height());
            }
            if (row.kind == ui::ControlKind::Button || row.kind == ui::ControlKind::CheckBox) {
                EXPECT_EQ(window.ControlText(row.id), row.caption.toStdString());
            }
            if (row.kind == ui::ControlKind::DropDownList && !row.items.isEmpty()) {
                QStringList items;
                for (int i = 0; i < List(row.id)->count(); ++i) items << List(row.id)->itemText(i);
                EXPECT_EQ(items, row.items);
            }
            EXPECT_TRUE(window.rect().contains(control->geometry())) << "inside the window";
        }
        EXPECT_FALSE(window.Canvas().geometry().intersects(window.PositionView().geometry()));
    }));
}

TEST_F(MapEditorWindowTest, EnterAndEscapeLeaveTheWindowOpen) {
    bool stayedOpen = false;
    ASSERT_TRUE(Open([&] {
        QTest::keyClick(&window, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Escape);
        window.close();
        // Read here because Open presses Exit once this lambda returns, and the window is closed
        // after that.
        stayedOpen = window.isVisible() && editor.initialised;
    }));
    EXPECT_TRUE(stayedOpen);
}

TEST_F(MapEditorWindowTest, UnderTheTextToolKeysTypedIntoTheTileEditGoToTheMap) {
    // Makes three tiles, so tile 2, mapped to the key 5 below, is the last of the set.
    AddSprites(2);
    ASSERT_TRUE(Open([&] {
        MapKey('5', 2);
        ASSERT_EQ(editor.document.keyMappings.Find('5'), 2);
        // The list's items stand in the order of MapToolMode, so the enum value serves as the
        // index.
        List(ui::kMapModeList)->setCurrentIndex(static_cast<int>(MapToolMode::Text));
        ASSERT_EQ(engine.Tool(), MapToolMode::Text);
        // Typed tiles are previewed at the pointer's cell. The point (26, 34) lies in cell (3, 4)
        // with 8-pixel cells.
        Hover(&window.Canvas(), QPoint(3 * 8 + 2, 4 * 8 + 2));
        QLineEdit* tile = Edit(ui::kMapTileEdit);
        tile->setFocus();
        ReleaseCounter counter;
        // Qt calls the filter installed last first, so a count of 0 means the release was stopped
        // before it was delivered to the edit.
        tile->installEventFilter(&counter);
        QTest::keyClick(tile, Qt::Key_5);
        EXPECT_EQ(tile->text(), "1") << "the edit got nothing";
        EXPECT_EQ(counter.releases, 0) << "key releases are swallowed under the Text tool";
        EXPECT_EQ(engine.DisplayedEntry(3, 4).tile, 2);
        EXPECT_EQ(engine.Map().EntryAt(3, 4).tile, 0) << "previewed until a click";
        QTest::keyClick(tile, Qt::Key_Backspace);
        EXPECT_TRUE(engine.TypedTiles().empty());
        EXPECT_EQ(tile->text(), "1");

        // The window's own keys step aside for typing.
        QTest::keyClick(tile, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(platform.prompts.asked.empty());
        List(ui::kMapModeList)->setCurrentIndex(static_cast<int>(MapToolMode::Plot));
        tile->selectAll();
        QTest::keyClick(tile, Qt::Key_2);
        EXPECT_EQ(tile->text(), "2") << "other tools leave the keys to the controls";
        EXPECT_EQ(engine.Pen().tile, 1);
        // The one release comes from the key 2; those of 5, Backspace and the first Ctrl+S did not
        // arrive.
        EXPECT_EQ(counter.releases, 1);
        tile->removeEventFilter(&counter);
        // An answer without a path stands for a cancelled file dialog: the request is recorded but
        // no file is named.
        platform.prompts.fileAnswers.push_back(std::nullopt);
        QTest::keyClick(tile, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(platform.prompts.asked.size(), 1u);
        EXPECT_TRUE(platform.prompts.asked[0].file.save);
        EXPECT_EQ(window.Controls().Button(ui::kMapSaveButton)->toolTip(), "Save (Ctrl+S)");
    }));
}

// The main window's Help is out of reach while the map editor runs; F1 is its way to the help,
// and the window's tooltip says so, except over the canvas and the position view, where it
// would hide the cells being aimed at.
TEST_F(MapEditorWindowTest, F1OpensTheHelpUnderEveryToolAndTheWindowSaysSo) {
    ASSERT_TRUE(Open([&] {
        const QString tip = "Press F1 for help on the map editor";
        EXPECT_EQ(window.toolTip(), tip);
        QTest::keyClick(Edit(ui::kMapTileEdit), Qt::Key_F1);
        EXPECT_EQ(main.Help().PathMadeCount(), 1) << "the main window's help was asked";

        int shown = 0;
        // Replaces what F1 does from here on, so the next press is counted here and does not go to
        // the main window's help.
        window.SetHelpShower([&] { ++shown; });
        List(ui::kMapModeList)->setCurrentIndex(static_cast<int>(MapToolMode::Text));
        Hover(&window.Canvas(), QPoint(10, 10));
        QTest::keyClick(Edit(ui::kMapTileEdit), Qt::Key_F1);
        EXPECT_EQ(shown, 1) << "under the Text tool too";
        EXPECT_TRUE(engine.TypedTiles().empty());

        // Whether a tooltip asked for over widget comes to the window's own.
        const auto windowTipOver = [&](QWidget* widget) {
            // Qt passes a tooltip event that a widget ignores on to its parent, so the counter on
            // the window sees the requests its children leave to it. The Save button has a tooltip
            // of its own and answers the request, so the window does not get it.
            ToolTipCounter counter;
            window.installEventFilter(&counter);
            QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(widget, &event);
            window.removeEventFilter(&counter);
            return counter.seen == 1;
        };
        EXPECT_TRUE(windowTipOver(window.Controls().Find(ui::kMapPositionLabel)));
        // Checked right after the first request, while the tooltip on screen is the one it brought
        // up.
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), tip);
        EXPECT_TRUE(windowTipOver(List(ui::kMapModeList)));
        EXPECT_FALSE(windowTipOver(&window.Canvas()));
        EXPECT_FALSE(windowTipOver(&window.PositionView()));
        EXPECT_FALSE(windowTipOver(window.Controls().Button(ui::kMapSaveButton))) << "its own";
        // Qt shows one tooltip for the whole application, so it is taken down here and does not
        // last into a later test.
        QToolTip::hideText();
    }));
}

TEST_F(MapEditorWindowTest, CtrlZUndoesTheMapAndNotTheSprite) {
    // Leaves a sprite change that could be undone. The pixel is checked again at the end, after
    // Ctrl+Z has been used in the map editor.
    QTest::mousePress(&main.Canvas(), Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_EQ(ws.editBuffer.VisiblePixel(1, 1), 1);
    AddSprites(1);
    ASSERT_TRUE(Open([&] {
        Retype(ui::kMapTileEdit, "2");
        PressCell(2, 2);
        ASSERT_EQ(engine.Map().EntryAt(2, 2).tile, 1);
        QComboBox* mode = List(ui::kMapModeList);
        // The list has the focus, so the key goes to a child control and the map's undo has to
        // work from there.
        mode->setFocus();
        QTest::keyClick(mode, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(engine.Map().EntryAt(2, 2).tile, 0);
        EXPECT_EQ(mode->currentText(), "Plot") << "the list got the key and did nothing with it";
    }));
    EXPECT_EQ(ws.editBuffer.VisiblePixel(1, 1), 1);
}

TEST_F(MapEditorWindowTest, SixteenColourModeDisablesAndClearsRotateScale) {
    SwitchColourMode();
    ASSERT_FALSE(ws.Is16Colour());
    ASSERT_TRUE(Open([&] {
        ASSERT_TRUE(Check(ui::kMapRotateScaleCheck)->isEnabled());
        // The choice is kept by its place in the list. Item 2 is 256x512 for a text map, 32 by 64
        // cells, and 512x512 for a rotate/scale map, 64 cells wide.
        List(ui::kMapSizeList)->setCurrentIndex(2);
        Click(ui::kMapRotateScaleCheck);
        EXPECT_TRUE(engine.Map().IsRotateScale());
        EXPECT_EQ(List(ui::kMapSizeList)->currentText(), "512x512");
        EXPECT_EQ(engine.Map().Width(), 64);
        EXPECT_FALSE(Check(ui::kMapFlipHorizCheck)->isEnabled());
    }));
    // The map is still rotate/scale when the colour mode changes. The next opening shows it as a
    // text map with the same item 2, which now means 32 by 64 cells.
    SwitchColourMode();
    ASSERT_TRUE(ws.Is16Colour());
    ASSERT_TRUE(Open([&] {
        EXPECT_FALSE(Check(ui::kMapRotateScaleCheck)->isEnabled());
        EXPECT_FALSE(Check(ui::kMapRotateScaleCheck)->isChecked());
        EXPECT_FALSE(engine.Map().IsRotateScale());
        EXPECT_EQ(List(ui::kMapSizeList)->currentText(), "256x512");
        EXPECT_EQ(engine.Map().Width(), 32);
        EXPECT_EQ(engine.Map().Height(), 64);
        EXPECT_TRUE(Check(ui::kMapFlipHorizCheck)->isEnabled());
    }));
}

TEST_F(MapEditorWindowTest, ThreeHundredTilesAreHeldTo256InARotateScaleMap) {
    SwitchColourMode();
    AddSprites(299);
    ASSERT_TRUE(Open([&] {
        ASSERT_EQ(SpinOf(ui::kMapTileSpin)->Maximum(), 300);
        Retype(ui::kMapTileEdit, "290");
        ASSERT_EQ(engine.Pen().tile, 289);
        // Pen tile 289 is past the 256 tiles this kind of map can use, so it is brought down to
        // the last one, 255, which the edit shows as 256.
        Click(ui::kMapRotateScaleCheck);
        EXPECT_EQ(SpinOf(ui::kMapTileSpin)->Maximum(), 256);
        EXPECT_EQ(Edit(ui::kMapTileEdit)->text(), "256");
        EXPECT_EQ(engine.Pen().tile, 255);

        // A number past the range is refused with the range message; the pen keeps its tile.
        Retype(ui::kMapTileEdit, "300");
        const auto messages = platform.prompts.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Please enter an integer between 1 and 256.");
        EXPECT_EQ(engine.Pen().tile, 29) << "\"30\" was a tile";
        // Puts a valid number back before the kind changes. Its stages 2, 25 and 256 are all in
        // range, so no further message appears.
        Retype(ui::kMapTileEdit, "256");

        // The range grows back to 300, but the number stays at 256 and does not return to the 290
        // typed at first.
        Click(ui::kMapRotateScaleCheck);
        EXPECT_EQ(SpinOf(ui::kMapTileSpin)->Maximum(), 300);
        EXPECT_EQ(Edit(ui::kMapTileEdit)->text(), "256");
        Retype(ui::kMapTileEdit, "300");
        EXPECT_EQ(engine.Pen().tile, 299);
        EXPECT_EQ(platform.prompts.Messages().size(), 1u);
    }));
}

TEST_F(MapEditorWindowTest, ASixteenBySixteenSpriteKeepsTheMapEditorShut) {
    AddSprites(1);
    main.Controls().List(ui::kShapeList)->setCurrentIndex(1);  // "16x16", stored on opening
    // The message comes up in place of the window, so no dialog runs and Open takes its queued
    // action back.
    EXPECT_FALSE(Open());
    const auto messages = platform.prompts.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (Message{"All sprites must be 8x8 when used for a tile map", "Error",
                                    MessageIcon::Error}));
    EXPECT_FALSE(ws.mapEditorOpen);
}

TEST_F(MapEditorWindowTest, DeletingTheLastOfFiveSpritesTurnsTileFourIntoTileThree) {
    AddSprites(4);
    ASSERT_TRUE(Open([&] {
        // Number 5 is tile 4, whose sprite is deleted below, and number 2 is tile 1, which stays
        // valid. The pen is left on 2 so that the next opening can show whether it was kept.
        Retype(ui::kMapTileEdit, "5");
        PressCell(1, 1);
        Retype(ui::kMapTileEdit, "2");
        PressCell(2, 1);
    }));
    ws.ChangeObject(5);
    QTest::mouseClick(main.Controls().Button(ui::kDeleteCurrentButton), Qt::LeftButton);
    ASSERT_EQ(ws.spriteSet.Count(), 4);
    ASSERT_TRUE(Open([&] {
        // Tile 4 no longer exists and is held to the last tile, 3. Tile 1 is within the set and
        // stays as it was.
        EXPECT_EQ(engine.Map().EntryAt(1, 1).tile, 3);
        EXPECT_EQ(engine.Map().EntryAt(2, 1).tile, 1);
        EXPECT_EQ(Edit(ui::kMapTileEdit)->text(), "2") << "still a tile of the set";
        EXPECT_EQ(SpinOf(ui::kMapTileSpin)->Maximum(), 4);
    }));
}

TEST_F(MapEditorWindowTest, SaveThenLoadThroughTheWindowGivesTheSameMapMappingsAndSettings) {
    testing::TempDir dir;
    const std::string path = dir.File("level.tlm");
    // The rotate/scale box is disabled for a 16-colour set, so the colour mode has to change
    // before this map can be made.
    SwitchColourMode();
    AddSprites(3);
    // Forgets what was asked during the set-up, so that the save request is entry 0 and the load
    // request entry 1.
    platform.prompts.asked.clear();
    ASSERT_TRUE(Open([&] {
        MapKey('A', 3);
        List(ui::kMapSizeList)->setCurrentIndex(3);
        Click(ui::kMapRotateScaleCheck);
        // Item 3 means 1024x1024 for a rotate/scale map, which is 128 cells of 8 pixels.
        ASSERT_EQ(engine.Map().Width(), 128);
        Retype(ui::kMapTileEdit, "3");
        PressCell(5, 6);
        editor.document.cSource = {"/tmp/", "level", "bg"};
        platform.prompts.fileAnswers.push_back(path);
        Click(ui::kMapSaveButton);
        ASSERT_EQ(platform.prompts.asked.size(), 1u);
        const ui::FileRequest saved = platform.prompts.asked[0].file;
        EXPECT_TRUE(saved.save);
        EXPECT_EQ(saved.defaultExtension, "tlm");
        EXPECT_EQ(saved.filter, "Tilvane Map File (*.tlm)|*.tlm|All Files (*.*)|*.*||");
        EXPECT_EQ(saved.initialName, "");
        EXPECT_TRUE(platform.prompts.Messages().empty());
    }));
    // Copies are taken because the second opening changes the map and the document before it loads
    // the file. A value the load left alone would then differ from them.
    const std::vector<MapEntry> entries = engine.Map().Entries();
    const MapDocument document = editor.document;

    ASSERT_TRUE(Open([&] {
        // Another kind, size, map, mappings and settings, then the file again.
        Click(ui::kMapRotateScaleCheck);
        List(ui::kMapSizeList)->setCurrentIndex(0);
        Click(ui::kMapClearButton);
        // This adds a mapping that the file does not have, so the load has to replace the mappings
        // and not merely add to them.
        MapKey('B', 1);
        editor.document.cSource = {};
        platform.prompts.fileAnswers.push_back(path);
        Click(ui::kMapLoadButton);
        ASSERT_EQ(platform.prompts.asked.size(), 2u);
        const ui::FileRequest loaded = platform.prompts.asked[1].file;
        EXPECT_FALSE(loaded.save);
        EXPECT_TRUE(loaded.mustExist);
        // The load request starts from the path used for the save.
        EXPECT_EQ(loaded.initialName, path);
        EXPECT_TRUE(platform.prompts.Messages().empty());
        EXPECT_EQ(engine.Map().Entries(), entries);
        EXPECT_EQ(engine.Map().EntryAt(5, 6).tile, 2);
        EXPECT_EQ(editor.document, document);
        EXPECT_EQ(engine.GetKeyMappings(), document.keyMappings);
        EXPECT_TRUE(Check(ui::kMapRotateScaleCheck)->isChecked());
        EXPECT_EQ(List(ui::kMapSizeList)->currentText(), "1024x1024");
        EXPECT_EQ(window.PositionView().size(), QSize(128, 128));
    }));
}

TEST_F(MapEditorWindowTest, NudgesAndClicksInThePositionViewScrollTheCanvasAfterTheirEvent) {
    ASSERT_TRUE(Open([&] {
        List(ui::kMapSizeList)->setCurrentIndex(3);
        // Handles whatever the size change posted, so that the next check sees the effect of the
        // nudge alone. The map is now 64 cells wide with 32 in view, so positions run from 0 to
        // 32.
        QApplication::processEvents();
        Click(ui::kMapNudgeRight);
        EXPECT_EQ(window.ControlText(ui::kMapPositionLabel), "0,0") << "posted, not yet handled";
        QApplication::processEvents();
        EXPECT_EQ(window.ControlText(ui::kMapPositionLabel), "1,0");
        EXPECT_EQ(window.Canvas().ScrollX(), 1);
        // A press near the lower right corner of the 64-pixel view. The canvas can scroll no
        // further than 64 - 32 = 32 in either direction.
        QTest::mouseClick(&window.PositionView(), Qt::LeftButton, {}, QPoint(60, 60));
        QApplication::processEvents();
        EXPECT_EQ(window.ControlText(ui::kMapPositionLabel), "32,32");
        EXPECT_EQ(window.Canvas().ScrollY(), 32);

        Retype(ui::kMapZoomEdit, "2");
        QApplication::processEvents();
        EXPECT_EQ(window.Canvas().Zoom(), 2);
        // With 16 cells in view the limit becomes 64 - 16 = 48, so a position of 32 is kept.
        EXPECT_EQ(window.ControlText(ui::kMapPositionLabel), "32,32") << "16 cells still fit";

        // The map becomes 32 by 64 cells. A y of 32 would still be within the limit of 48, so 0,0
        // shows that a size change goes back to the origin and does not just hold the old position
        // to the new range.
        List(ui::kMapSizeList)->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(window.ControlText(ui::kMapPositionLabel), "0,0");
        EXPECT_EQ(window.Canvas().ScrollX(), 0);
        EXPECT_EQ(window.PositionView().ViewX(), 0);
        EXPECT_EQ(window.PositionView().ViewY(), 0);
    }));
}

TEST_F(MapEditorWindowTest, AnEmptiedNumberKeepsExitFromClosingAndTheHandlersWorking) {
    AddSprites(3);
    ASSERT_TRUE(Open([&] {
        // Deleting the text brings the first message at once. Exit then finds the number still
        // missing, brings the second message and leaves the window open.
        Retype(ui::kMapTileEdit, "");
        ASSERT_EQ(platform.prompts.Messages().size(), 1u);
        EXPECT_EQ(platform.prompts.Messages()[0].text, "Please enter an integer.");
        Click(ui::kMapExitButton);
        EXPECT_EQ(platform.prompts.Messages().size(), 2u);
        EXPECT_TRUE(editor.initialised) << "still open";
        EXPECT_TRUE(window.isVisible());
        // Open needs this as well: its own Exit press would be refused while the edit is empty.
        // Number 4 is tile 3, the last of four.
        Retype(ui::kMapTileEdit, "4");
        EXPECT_EQ(engine.Pen().tile, 3) << "the handlers still work";
    }));
    EXPECT_EQ(platform.prompts.Messages().size(), 2u);
}

TEST_F(MapEditorWindowTest, GenerateCRunsTheWindowsOwnDialogOnTheMapsSettings) {
    ASSERT_TRUE(Open([&] {
        // The two directories differ on purpose: the dialog is expected to offer the map file's
        // directory and not the one in cSource.
        editor.document.mapFilePath = "/home/me/game/level.tlm";
        editor.document.cSource = {"/elsewhere/", "level", "bg"};
        std::string shown;
        // Queued for the dialog that the click below opens. The text is stored for the check after
        // the dialog has closed, and Cancel leaves it without generating.
        platform.dialogs.actions.push_back([&](QDialog& dialog) {
            EXPECT_EQ(&dialog, &window.GenerateC());
            shown = window.GenerateC().ControlText(ui::GenerateCDialog::kDirectoryEdit);
            window.GenerateC().Controls().Button(ui::kIdCancel)->click();
        });
        Click(ui::kMapGenerateCButton);
        EXPECT_EQ(shown, "/home/me/game/");
        EXPECT_TRUE(platform.prompts.Messages().empty());
    }));
    // The map's settings were changed above through editor.document, so a shared copy would show
    // up here as something other than the defaults.
    EXPECT_EQ(ws.cSource, CSourceSettings{}) << "the main window's settings are its own";
}

}  // namespace
}  // namespace tilvane
