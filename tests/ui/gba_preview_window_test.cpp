/*
 * Drives the preview windows of the main window and the map editor with real key presses and mouse
 * clicks, then reads single pixels of the rendered frame and compares them with palette entries.
 * The fixture shows the main window and draws into its sprite canvas; a stored change reaches the
 * frame once Settle() has run the pending timers. The map tests put their steps and checks into an
 * action that runs while the map editor dialog is open. Tests that read frame pixels skip
 * themselves in a build without the preview, while the layout, about box and zoom tests run in
 * both builds.
 */
#include "ui/gba_preview_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "core/map/map_size_table.h"
#include "preview/gba_scene.h"
#include "support/headless_platform.h"
#include "support/temp_dir.h"
#include "ui/about_box.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/map_canvas.h"
#include "ui/map_editor_window.h"
#include "ui/map_editor_window_table.h"
#include "ui/map_position_view.h"
#include "ui/sprite_canvas.h"

namespace tilvane {
namespace {

using testing::HeadlessPlatform;
using ui::GbaPreviewWindow;

// The button sits where the layout had room: inside the window, over no other control.
void ExpectButtonInItsRoom(const ui::ControlTable& table, int id, ui::ControlRect where) {
    const ui::ControlRow* button = nullptr;
    for (const ui::ControlRow& row : table.rows)
        if (row.id == id) button = &row;
    // ASSERT leaves this helper but not the calling test, so the second window's button is still
    // checked when the first is missing.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->caption, "GBA Preview");
    const ui::ControlRect& r = button->rect;
    EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
              std::tie(where.x, where.y, where.width, where.height));
    // Right and bottom edges may touch the window's border: x 275 with width 55 needs a table at
    // least 330 wide.
    EXPECT_LE(r.x + r.width, table.width);
    EXPECT_LE(r.y + r.height, table.height);
    for (const ui::ControlRow& row : table.rows) {
        // Skips by address, not by id, so a second row that carried the same id would still be
        // tested for overlap.
        if (&row == button) continue;
        const ui::ControlRect& o = row.rect;
        // A drop-down list's rectangle includes its open list; only its closed box counts.
        const int height = row.kind == ui::ControlKind::DropDownList ? 14 : o.height;
        // Two rectangles are apart when one ends before the other begins, across or down. With <=
        // shared edges are allowed: a button from 275 to 330 may have a neighbour that starts at
        // 330.
        const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y ||
                           o.y + height <= r.y;
        EXPECT_TRUE(apart) << "overlaps " << row.caption.toStdString() << " (" << row.id << ")";
    }
}

TEST(GbaPreviewButtons, EachLiesInTheRoomItsLayoutHad) {
    ExpectButtonInItsRoom(ui::MainWindowTable(), ui::kGbaPreviewButton, {275, 230, 55, 15});
    ExpectButtonInItsRoom(ui::MapEditorWindowTable(), ui::kMapGbaPreviewButton, {310, 210, 57, 15});
}

TEST(GbaPreviewAbout, TheAboutBoxSaysWhetherThePreviewIsBuiltIn) {
    // Declared before the box, so the platform is in place while the box is built and outlives it.
    HeadlessPlatform platform;
    ui::AboutBox box;
    const std::string note = box.ControlText(ui::AboutBox::kPreviewNote);
    EXPECT_EQ(note, GbaPreviewWindow::BuiltIn()
                        ? "GBA Preview: built in, with the libmgba emulator"
                        : "GBA Preview: not built in (libmgba or arm-none-eabi-gcc was missing "
                          "at build time)");
}

// The top five bits of each component: the GBA colour a screen pixel shows.
std::tuple<int, int, int> Gba(QRgb rgb) {
    // Dropping the low three bits maps 0..255 to 0..31, so 248 gives 31, and small differences in
    // those bits do not fail a comparison.
    return {qRed(rgb) >> 3, qGreen(rgb) >> 3, qBlue(rgb) >> 3};
}
std::tuple<int, int, int> Gba(const PaletteEntry& e) {
    // Taken without a shift: palette entries are compared on the same 0..31 scale that the other
    // overload produces.
    return {e.red, e.green, e.blue};
}

// Runs the zero timers the preview updates from.
void Settle() {
    // A zero timer started during one round may have to wait for the next, so a single round could
    // leave the frame one step behind.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Members are built in this order: the platform before the window that runs on it, and the window
// before the two references into it.
struct MainWindowPreviewTest : ::testing::Test {
    HeadlessPlatform platform;
    ui::MainWindow main;
    Workspace& ws = main.GetWorkspace();
    GbaPreviewWindow& preview = main.GbaPreview();

    MainWindowPreviewTest() {
        main.show();
        main.activateWindow();
        // The F5 tests send the key to QApplication::focusWidget(), which is null unless an active
        // window has a focused widget.
        main.Controls().Edit(ui::kNameEdit)->setFocus();
        QApplication::processEvents();
    }
    // The screen pixel of the current sprite's pixel (x, y), where the preview places it.
    QRgb CurrentSpritePixel(int x, int y) {
#if TILVANE_GBA_PREVIEW
        // currentObject counts from 1 and the layout takes an index from 0. The first placement in
        // the list is the current sprite's, so its corner plus (x, y) is the screen pixel.
        const SpritePlacement p = SpritePreviewLayout(ws.spriteSet, ws.currentObject - 1).front();
        return preview.Frame().pixel(p.x + x, p.y + y);
#else
        // Without the preview this branch just has to compile, because the tests that call the
        // function skip themselves first.
        return preview.Frame().pixel(x, y);
#endif
    }
    void DrawCell(int x, int y) {
        ui::SpriteCanvas& canvas = main.Canvas();
        // Aims 5 pixels inside the cell, off its border, which needs a cell size above 5.
        const QPoint at(x * canvas.CellSize() + 5, y * canvas.CellSize() + 5);
        QTest::mousePress(&canvas, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, at);
    }
};

TEST_F(MainWindowPreviewTest, F5OpensItAndItShowsTheCurrentSpriteOverTheBackdrop) {
    if (!GbaPreviewWindow::BuiltIn()) GTEST_SKIP() << "built without the preview";
    EXPECT_EQ(main.Controls().Button(ui::kGbaPreviewButton)->toolTip(), "GBA Preview (F5)");
    // The key goes to the focused name field, which shows that the shortcut works while a text is
    // being edited.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ASSERT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.windowTitle(), "GBA Preview");
    EXPECT_EQ(preview.Notice(), "");
    // A blank sprite: everything is the backdrop, palette entry 0.
    EXPECT_EQ(Gba(preview.Frame().pixel(3, 3)), Gba(ws.spriteSet.palette[0]));

    DrawCell(2, 3);  // foreground 1
    Settle();
    EXPECT_EQ(Gba(CurrentSpritePixel(2, 3)), Gba(ws.spriteSet.palette[0]))
        << "not stored yet: the C would not have it";
    QTest::mouseClick(main.Controls().Button(ui::kStoreButton), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Gba(CurrentSpritePixel(2, 3)), Gba(ws.spriteSet.palette[1]));
    // The neighbouring pixel must stay backdrop, or a sprite filled with colour 1 altogether would
    // pass as well.
    EXPECT_EQ(Gba(CurrentSpritePixel(3, 3)), Gba(ws.spriteSet.palette[0]));
}

TEST_F(MainWindowPreviewTest, APaletteChangeANewSpriteAndALoadShowInTheNextFrame) {
    if (!GbaPreviewWindow::BuiltIn()) GTEST_SKIP() << "built without the preview";
    DrawCell(0, 0);
    QTest::mouseClick(main.Controls().Button(ui::kStoreButton), Qt::LeftButton);
    QTest::mouseClick(main.Controls().Button(ui::kGbaPreviewButton), Qt::LeftButton);
    // No Settle() here: the frame must already show the stored pixel when the click that opens the
    // preview returns.
    ASSERT_EQ(Gba(CurrentSpritePixel(0, 0)), Gba(ws.spriteSet.palette[1]));

    // Colour 1 chosen anew.
    platform.prompts.colourAnswers.push_back(QColor(248, 0, 248));
    // The answer has to be queued before this click, which asks for the colour while it is being
    // handled. The 248 in red and blue comes back as 31.
    QTest::mouseClick(main.Controls().Button(ui::kSelectColour), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Gba(CurrentSpritePixel(0, 0)), std::make_tuple(31, 0, 31));

    // A second sprite, made current: it is blank and at the centre; the first one moves
    // into the row along the bottom.
    QTest::mouseClick(main.Controls().Button(ui::kAddButton), Qt::LeftButton);
    // Sprite numbers count from 1 here, so 2 is the sprite just added.
    ws.ChangeObject(2);
    Settle();
    EXPECT_EQ(Gba(CurrentSpritePixel(0, 0)), Gba(ws.spriteSet.palette[0]));
    // In the row, the first sprite's corner lies 2 pixels from the left and, being 8 high with 2
    // below it, at y = 160 - 2 - 8 = 150.
    EXPECT_EQ(Gba(preview.Frame().pixel(2, 160 - 2 - 8)), std::make_tuple(31, 0, 31));

    // Saved, then colour 1 chosen anew, then the file loaded back: its palette
    // and its first sprite, current again, show.
    testing::TempDir dir;
    // The file keeps colour 1 as (31, 0, 31). The change to (0, 31, 0) that follows exists in
    // memory alone, so seeing the old colour again proves that the palette came from the file.
    ws.SaveSpriteSet(dir.File("two.tlx"));
    platform.prompts.colourAnswers.push_back(QColor(0, 248, 0));
    QTest::mouseClick(main.Controls().Button(ui::kSelectColour), Qt::LeftButton);
    Settle();
    EXPECT_EQ(Gba(preview.Frame().pixel(2, 160 - 2 - 8)), std::make_tuple(0, 31, 0));
    ws.LoadSpriteSet(dir.File("two.tlx"));
    Settle();
    // CurrentSpritePixel() looks up its place through currentObject, so the pixel below means
    // nothing unless sprite 1 is current.
    ASSERT_EQ(ws.currentObject, 1);
    EXPECT_EQ(Gba(CurrentSpritePixel(0, 0)), std::make_tuple(31, 0, 31));
}

TEST_F(MainWindowPreviewTest, TheZoomIsKeptBetweenOpeningsAndSizesTheScreen) {
    QTest::mouseClick(main.Controls().Button(ui::kGbaPreviewButton), Qt::LeftButton);
    // Index n stands for a zoom of n + 1, so index 2 shows the 240 x 160 screen at 720 x 480.
    preview.ZoomList()->setCurrentIndex(2);  // "3x"
    EXPECT_EQ(preview.Zoom(), 3);
    EXPECT_EQ(preview.Screen()->size(), QSize(720, 480));
    preview.close();
    main.activateWindow();
    QApplication::processEvents();
    QTest::mouseClick(main.Controls().Button(ui::kGbaPreviewButton), Qt::LeftButton);
    EXPECT_EQ(preview.ZoomList()->currentText(), "3x");
    EXPECT_EQ(preview.Screen()->size(), QSize(720, 480));
    EXPECT_EQ(main.MapWindow().GbaPreview().Zoom(), 3) << "one zoom for both previews";
    preview.ZoomList()->setCurrentIndex(0);
    EXPECT_EQ(preview.Screen()->size(), QSize(240, 160));
    // grab() returns device pixels, so this size holds at a device pixel ratio of 1.
    const QImage shot = preview.Screen()->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(240, 160));
}

// 8 x 8 tiles of one colour each: tile t is colour t + 1. Auto Store/Edit is
// off, so the blank edit is not stored over them when the map editor opens.
void MakeTiles(ui::MainWindow& main, int count) {
    Workspace& ws = main.GetWorkspace();
    main.Controls().CheckBox(ui::kAutoStoreCheck)->setChecked(false);
    // setChecked() sends no clicked signal, so the field is set as well and the result does not
    // hang on which signal the window listens to.
    ws.autoStoreEdit = false;
    for (int t = 0; t < count; ++t) {
        // The set already holds one sprite, so a count of 4 adds three.
        if (t > 0) ws.AddSprite();
        // Fetched anew each round, after AddSprite(), so no reference is kept across a call that
        // grows the set.
        Sprite& s = ws.spriteSet.At(t);
        // Colour t + 1 leaves entry 0 to the backdrop, so a tile can be told from an empty place.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) s.SetPixel(x, y, t + 1);
    }
}

struct MapPreviewTest : MainWindowPreviewTest {
    ui::MapEditorWindow& map = main.MapWindow();
    GbaPreviewWindow& mapPreview = map.GbaPreview();

    // Queues the action, then clicks the map editor button, which runs the dialog and the action
    // within the click. The action refers to what by reference and so must run before this
    // returns. The result tells whether a dialog ran; without it, checks that were never reached
    // would count as passed.
    bool Open(const std::function<void()>& what) {
        const int runs = platform.dialogs.runs;
        platform.dialogs.actions.push_back([&](QDialog&) {
            what();
            // Reached even after a failed ASSERT in what(), since that leaves just the inner
            // lambda, so the dialog still gets its exit click.
            if (map.Editor().initialised)
                QTest::mouseClick(map.Controls().Button(ui::kMapExitButton), Qt::LeftButton);
        });
        QTest::mouseClick(main.Controls().Button(ui::kMapEditorButton), Qt::LeftButton);
        return platform.dialogs.runs != runs;
    }
    QRgb MapPixel(int x, int y) { return mapPreview.Frame().pixel(x, y); }
    void PressCell(int x, int y) {
        ui::MapCanvas& canvas = map.Canvas();
        const int cell = canvas.CellSize();
        // Turns a map cell into a canvas point by taking off the scroll, then aims at the cell's
        // middle. With cells of 16 and no scroll, (2, 1) gives (40, 24). The cell must be in view.
        const QPoint at((x - canvas.ScrollX()) * cell + cell / 2,
                        (y - canvas.ScrollY()) * cell + cell / 2);
        QTest::mousePress(&canvas, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, at);
    }
};

TEST_F(MapPreviewTest, F5ShowsTheMapAndEveryEditAndScrollReachesTheNextFrame) {
    if (!GbaPreviewWindow::BuiltIn()) GTEST_SKIP() << "built without the preview";
    MakeTiles(main, 4);
    ASSERT_TRUE(Open([&] {
        EXPECT_EQ(map.Controls().Button(ui::kMapGbaPreviewButton)->toolTip(), "GBA Preview (F5)");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        ASSERT_TRUE(mapPreview.isVisible());
        EXPECT_FALSE(mapPreview.RotationSpin()->isVisible()) << "a text map";
        // The map is tile 0 everywhere: colour 1.
        EXPECT_EQ(Gba(MapPixel(100, 100)), Gba(ws.spriteSet.palette[1]));

        map.Controls().Edit(ui::kMapTileEdit)->setText("3");
        PressCell(2, 1);
        Settle();
        // The tile field counts from 1, so "3" is the tile filled with colour 3. Cell (2, 1)
        // starts at pixel (16, 8), and adding 4 reads near its middle, (20, 12).
        EXPECT_EQ(Gba(MapPixel(2 * 8 + 4, 1 * 8 + 4)), Gba(ws.spriteSet.palette[3]));
        EXPECT_EQ(Gba(MapPixel(1 * 8 + 4, 1 * 8 + 4)), Gba(ws.spriteSet.palette[1]));

        // The arrow keys scroll by a pixel, with Shift by a tile.
        QTest::keyClick(mapPreview.Screen(), Qt::Key_Right);
        QTest::keyClick(mapPreview.Screen(), Qt::Key_Down, Qt::ShiftModifier);
        Settle();
        EXPECT_EQ(mapPreview.ScrollX(), 1);
        EXPECT_EQ(mapPreview.ScrollY(), 8);
        // Screen (19, 4) plus the scroll (1, 8) is map pixel (20, 12) again, the same spot of the
        // placed tile.
        EXPECT_EQ(Gba(MapPixel(2 * 8 + 3, 4)), Gba(ws.spriteSet.palette[3]));
        QTest::keyClick(mapPreview.Screen(), Qt::Key_Left);
        QTest::keyClick(mapPreview.Screen(), Qt::Key_Left);
        // The first step goes from 1 to 0, the second round to 255, so the map is 256 pixels wide.
        // The scroll value changes at once; Settle() is needed just for the frame.
        EXPECT_EQ(mapPreview.ScrollX(), 255) << "a text map wraps, as the hardware does";

        // The map editor's scroll position moves the preview's.
        map.Editor().PositionMoved(1, 1);
        Settle();
        // The editor's position is in tiles, so 1 becomes 8 pixels, and it replaces the 255 left
        // by the arrow keys instead of adding to it.
        EXPECT_EQ(mapPreview.ScrollX(), 8);
        EXPECT_EQ(mapPreview.ScrollY(), 8);
        EXPECT_EQ(Gba(MapPixel(8 + 4, 4)), Gba(ws.spriteSet.palette[3]));
    }));
    EXPECT_FALSE(mapPreview.isVisible()) << "closed with the map editor";
}

TEST_F(MapPreviewTest, ARotateScaleMapTurnsAndScalesWithTheTwoControls) {
    if (!GbaPreviewWindow::BuiltIn()) GTEST_SKIP() << "built without the preview";
    // Queued before the click, as the change of colour mode asks for a yes or no.
    platform.prompts.yesNoAnswers.push_back(true);
    QTest::mouseClick(main.Controls().CheckBox(ui::kColourModeCheck),
                      Qt::LeftButton);  // 256 colours
    ASSERT_FALSE(ws.Is16Colour());
    MakeTiles(main, 4);
    ASSERT_TRUE(Open([&] {
        QTest::mouseClick(map.Controls().CheckBox(ui::kMapRotateScaleCheck), Qt::LeftButton);
        ASSERT_TRUE(map.Editor().document.rotateScale);
        QTest::mouseClick(map.Controls().Button(ui::kMapGbaPreviewButton), Qt::LeftButton);
        ASSERT_TRUE(mapPreview.RotationSpin()->isVisible());
        ASSERT_TRUE(mapPreview.ScaleSpin()->isVisible());
        const MapSize size = MapSizeTable::SizeOf(true, map.Editor().document.sizeIndex);
        // Beyond a rotate/scale map the backdrop shows.
        const int edge = size.width * 8;
        // A map as wide as the screen would leave no backdrop to read beside it.
        ASSERT_LT(edge, 240);
        EXPECT_EQ(Gba(MapPixel(edge - 2, 10)), Gba(ws.spriteSet.palette[1]));
        EXPECT_EQ(Gba(MapPixel(edge + 2, 10)), Gba(ws.spriteSet.palette[0]));

        // At 200 % the map is twice as wide about the screen's centre.
        mapPreview.ScaleSpin()->setValue(200);
        Settle();
        // Distances from the centre column 120 double: for a map 16 tiles wide the edge at 128
        // moves to 136.
        const int scaledEdge = 120 + (edge - 120) * 2;
        EXPECT_EQ(Gba(MapPixel(scaledEdge - 2, 100)), Gba(ws.spriteSet.palette[1]));
        EXPECT_EQ(Gba(MapPixel(scaledEdge + 3, 100)), Gba(ws.spriteSet.palette[0]));

        // Turned half round about the centre, the map's left edge lies at the
        // screen's right and its right edge at 240 - edge.
        mapPreview.ScaleSpin()->setValue(100);
        // The scale is back at 100 first, so rotation acts alone. A half turn takes x to 240 - x:
        // an edge at 128 lands at 112, with the map to its right and backdrop to its left.
        mapPreview.RotationSpin()->setValue(180);
        Settle();
        EXPECT_EQ(Gba(MapPixel(239, 80)), Gba(ws.spriteSet.palette[1]));
        EXPECT_EQ(Gba(MapPixel(240 - edge + 2, 80)), Gba(ws.spriteSet.palette[1]));
        EXPECT_EQ(Gba(MapPixel(240 - edge - 3, 80)), Gba(ws.spriteSet.palette[0]));

        // For a person to look at the window with its two controls.
        const QByteArray shots = qgetenv("TILVANE_SCREENSHOT_DIR");
        // An unset variable reads as empty, and then no picture is written. Nothing is checked
        // here.
        if (!shots.isEmpty())
            mapPreview.grab().save(
                QDir(QString::fromUtf8(shots)).filePath("gba-preview-rotate.png"));
    }));
}

}  // namespace
}  // namespace tilvane
