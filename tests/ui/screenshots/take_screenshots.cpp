// Grabs the program's windows into PNG files for the help pages and for a
// person checking the layout: tilvane_screenshots OUTPUT_FOLDER.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "core/sprite_shape.h"
#include "ui/gba_preview_window.h"
#include "ui/generate_c_dialog.h"
#include "ui/import_dialog.h"
#include "ui/key_mappings_dialog.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/map_canvas.h"
#include "ui/map_editor_window.h"
#include "ui/map_editor_window_table.h"
#include "ui/map_position_view.h"
#include "ui/platform/platform_services.h"
#include "ui/platform/popup_menu.h"
#include "ui/platform/qt_prompts.h"
#include "ui/sprite_canvas.h"

namespace {

using tilvane::Workspace;
using tilvane::ui::MainWindow;

// Events waiting from the last change are handled first, so the grab shows the widget laid out and
// up to date. grab() renders the widget itself, so a window lying over it does not get into the
// picture. A failed write only warns and returns false; main gathers that in ok and goes on to the
// next picture.
bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    const bool ok = widget.grab().save(folder.filePath(name));
    if (!ok) qWarning("could not write %s", qPrintable(folder.filePath(name)));
    return ok;
}

// The real prompts, except that the file dialog answers with one fixed file.
class FixedFilePrompts : public tilvane::ui::QtPrompts {
public:
    explicit FixedFilePrompts(std::string path) : path(std::move(path)) {}
    // The parent and the request are ignored, so each file dialog asked for while this object is
    // installed answers the same path. The other prompts stay those of QtPrompts.
    std::optional<std::string> ChooseFile(QWidget*, const tilvane::ui::FileRequest&) override { return path; }

private:
    std::string path;
};

// Runs a dialog modally as the program does and grabs it once it shows.
bool SaveWhileRunning(tilvane::ui::ModalDialog& dialog, const QDir& folder, const QString& name) {
    bool ok = false;
    // Run() blocks, so the picture has to be taken from inside its event loop: the timer is armed
    // first and fires there 200 ms later. The dialog is the timer's context object, so the call is
    // dropped if the dialog goes away early.
    QTimer::singleShot(200, &dialog, [&] {
        ok = Save(dialog, folder, name);
        // Ends Run(). It comes after the grab because the dialog is hidden from here on.
        dialog.done(QDialog::Rejected);
    });
    dialog.Run();
    return ok;
}

// A little ship drawn cell by cell with the mouse, as a user would.
void DrawShip(MainWindow& window) {
    // A dot is a cell left undrawn; a digit is typed as the foreground value for its cell.
    static const char* const kShip[] = {
        "........", "...11...", "..1221..", ".113311.", "11111111", "1.1221.1", "..4..4..", "........",
    };
    Workspace& ws = window.GetWorkspace();
    tilvane::ui::SpriteCanvas& canvas = window.Canvas();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const char c = kShip[y][x];
            if (c == '.') continue;
            window.Controls().Edit(tilvane::ui::kForegroundEdit)->setText(QString(QChar(c)));
            // A point 5 pixels in from the cell's corner, past the grid line. With cells of 32
            // pixels, cell (3, 1) is pressed at (101, 37).
            const QPoint at(x * canvas.CellSize() + 5, y * canvas.CellSize() + 5);
            QTest::mousePress(&canvas, Qt::LeftButton, {}, at);
            QTest::mouseMove(&canvas, at);
        }
    }
    // The last cell drawn left 4 in the edit, so the main window's picture would show that instead
    // of 1.
    window.Controls().Edit(tilvane::ui::kForegroundEdit)->setText("1");
    window.Controls().Edit(tilvane::ui::kNameEdit)->setText("ship");
    // Storing comes last, when both the drawing and the name are in place. main counts on the ship
    // being in the sprite set from here on.
    ws.StoreSprite();
}

// The tiles of a little level, as 8 x 8 sprites of bank 0: sky, cloud, grass, dirt, brick,
// water and the letters G, B and A. Digits and a, b name palette entries 1 to 11.
tilvane::SpriteSet LevelTiles() {
    // The order of these rows matters elsewhere. MapLetters picks G, B and A by list index 6, 7
    // and 8, while DrawLevel types numbers one higher than the row index: 2 for the cloud in row
    // 1, 6 for the water in row 5.
    static const char* const kTiles[][8] = {
        {"11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111"},
        {"11111111", "11122111", "11222211", "12222221", "22222222", "12222221", "11111111", "11111111"},
        {"34343434", "33333333", "44344344", "55555555", "56555565", "55565555", "65555655", "55555555"},
        {"55555555", "56555565", "55565555", "65555655", "55555555", "55655565", "56555555", "55555655"},
        {"77787778", "77787778", "77787778", "88888888", "78777877", "78777877", "78777877", "88888888"},
        {"99999999", "9aa999aa", "a99aa99a", "99999999", "99999999", "99aa99aa", "aa99aa99", "99999999"},
        {"11111111", "11bbbb11", "1bb11111", "1bb1bbb1", "1bb11bb1", "11bbbb11", "11111111", "11111111"},
        {"11111111", "1bbbbb11", "1bb11bb1", "1bbbbb11", "1bb11bb1", "1bbbbb11", "11111111", "11111111"},
        {"11111111", "111bb111", "11bbbb11", "1bb11bb1", "1bbbbbb1", "1bb11bb1", "11111111", "11111111"},
    };
    tilvane::SpriteSet set = tilvane::SpriteSet::MakeInitial();
    // Twelve colours for entries 0 to 11, each component from 0 to 31. A '5' in the dirt tile
    // therefore means {20, 12, 5}. No tile uses entry 0.
    const tilvane::PaletteEntry colours[] = {{0, 0, 0},    {12, 20, 31}, {31, 31, 31}, {6, 24, 6},
                                             {2, 14, 3},   {20, 12, 5},  {12, 7, 3},   {24, 8, 6},
                                             {22, 20, 18}, {4, 10, 26},  {10, 18, 30}, {31, 28, 4}};
    for (size_t i = 0; i < std::size(colours); ++i) set.palette[i] = colours[i];
    set.Clear();
    for (const auto& rows : kTiles) {
        tilvane::Sprite tile = set.MakeBlankSprite();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const char c = rows[y][x];
                // Letters go on where the digits stop: '7' gives 7, 'a' gives 10 and 'b' gives 11.
                // The test works because the digits come before 'a' in the character set.
                tile.SetPixel(x, y, c >= 'a' ? c - 'a' + 10 : c - '0');
            }
        }
        set.Append(tile);
    }
    return set;
}

// Draws the level into the open map editor through its controls and its canvas's engine
// calls, as a user would with the mouse.
void DrawLevel(tilvane::ui::MapEditorWindow& window) {
    namespace ui = tilvane::ui;
    using tilvane::MapToolMode;
    tilvane::MapEditBuffer& engine = window.Editor().engine;
    const auto tile = [&](int number) {
        window.Controls().Edit(ui::kMapTileEdit)->setText(QString::number(number));
    };
    const auto mode = [&](MapToolMode m) {
        // The enum value serves as the row number, so the list must keep its rows in the order of
        // MapToolMode.
        window.Controls().List(ui::kMapModeList)->setCurrentIndex(static_cast<int>(m));
    };
    // A drag in map cells, both ends included: press, move with the button held, then the same
    // move with no button, which finishes the shape.
    const auto drag = [&](int x0, int y0, int x1, int y1) {
        engine.PressAt(x0, y0);
        engine.PointerMoved(x1, y1, true, false);
        engine.PointerMoved(x1, y1, false, false);
    };
    // 512 x 256 pixels are 64 x 32 cells of 8 pixels. The size is set first because the shapes
    // below reach column 63 and row 31.
    window.Controls().List(ui::kMapSizeList)->setCurrentIndex(1);  // "512x256"
    // The tile is chosen before the Clear click, and nothing else in this function lays the sky.
    tile(1);
    window.Controls().Button(ui::kMapClearButton)->click();
    tile(2);
    // Single presses, one cloud each. They come before the first mode() call and so rely on the
    // tool the editor opens with.
    for (const auto& [x, y] : {std::pair{5, 4}, {6, 4}, {20, 6}, {21, 6}, {22, 6}, {40, 3}, {41, 3}, {55, 7}})
        engine.PressAt(x, y);
    mode(MapToolMode::FilledRectangle);
    tile(4);
    // Dirt over the full width in rows 24 to 31; the line of grass then goes on row 23, just above
    // it.
    drag(0, 24, 63, 31);
    mode(MapToolMode::Line);
    tile(3);
    drag(0, 23, 63, 23);
    tile(5);
    drag(9, 17, 16, 17);
    drag(38, 14, 45, 14);
    mode(MapToolMode::FilledRectangle);
    tile(6);
    // The pool replaces grass in row 23 and dirt in rows 24 to 26, so it has to be drawn after
    // both.
    drag(24, 23, 31, 26);

    // "GBA" typed with the Text tool over the first platform, then stamped.
    mode(MapToolMode::Text);
    window.Controls().List(ui::kMapModeList)->setFocus();
    // The middle of cell (11, 14) at 8 pixels a cell, which is the point (92, 116). Sending the
    // event straight to the canvas puts the pointer over that cell without depending on where the
    // real cursor is.
    QMouseEvent move(QEvent::MouseMove, QPointF(11 * 8 + 4, 14 * 8 + 4), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window.Canvas(), &move);
    // The letters turn into tiles through the key mappings, so MapLetters must have run before
    // this.
    QTest::keyClicks(window.Controls().List(ui::kMapModeList), "GBA");
    engine.PressAt(11, 14);
    // Leaves the Plot tool and the cloud tile selected, which is what the map editor's picture
    // then shows.
    mode(MapToolMode::Plot);
    tile(2);
}

// Maps G, B and A to their letter tiles in the key mappings dialog, as a user would.
void MapLetters(tilvane::ui::KeyMappingsDialog& dialog) {
    using D = tilvane::ui::KeyMappingsDialog;
    for (const auto& [key, tile] : {std::pair{'A', 8}, {'B', 7}, {'G', 6}}) {
        // The list starts at kFirstKey, so a key's row is its distance from that key.
        dialog.Controls().List(D::kKeyList)->setCurrentIndex(key - D::kFirstKey);
        dialog.Controls().List(D::kTileList)->setCurrentIndex(tile);
        // Set is clicked once for each key, since the two lists only choose the pair. The caller
        // clicks OK after its picture is taken.
        dialog.Controls().Button(D::kSetButton)->click();
    }
}

// The GBA Preview opened with owner's button and set beside it, the two
// grabbed from the screen as a person sees them.
bool SavePreviewBeside(QWidget& owner, QAbstractButton& button,
                       tilvane::ui::GbaPreviewWindow& preview, const QDir& folder,
                       const QString& name) {
    // The owner goes to the corner to leave room on its right. The preview can be placed only
    // after the click has opened it.
    owner.move(0, 0);
    button.click();
    preview.move(owner.frameGeometry().right() + 8, 0);
    QApplication::processEvents();
    // Gives the desktop time to move and paint both windows; unlike grab(), the screen picture
    // below shows only what has really been drawn.
    QTest::qWait(100);
    QApplication::processEvents();
    // The frame geometry takes in title bars and borders, so the rectangle covers both windows
    // whole.
    const QRect both = owner.frameGeometry().united(preview.frameGeometry());
    const QPixmap shot =
        owner.screen()->grabWindow(0, both.x(), both.y(), both.width(), both.height());
    const bool ok = shot.save(folder.filePath(name));
    if (!ok) qWarning("could not write %s", qPrintable(folder.filePath(name)));
    // Closed again so that it does not lie over the windows shown next.
    preview.close();
    return ok;
}

}  // namespace

// Takes the pictures in one run, each step building on the state the one before left: the ship in
// the workspace, then the popup over it, the import and Generate C dialogs, and last the map
// editor on a new set of tiles. Returns 0 when the pictures were written, 1 when a write failed
// and 2 when no folder was given.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of argc and argv, so only this program's
    // arguments are counted.
    if (argc < 2) {
        qWarning("usage: tilvane_screenshots OUTPUT_FOLDER");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // Makes the folder itself, with its parents, if it is not there yet.
    folder.mkpath(".");
    bool ok = true;

    MainWindow window;
    window.show();
    QApplication::processEvents();
    DrawShip(window);
    ok &= Save(window, folder, "main-window.png");
    // A build without the preview skips its pictures and can still return 0.
    if (tilvane::ui::GbaPreviewWindow::BuiltIn()) {
        // The level's tiles after the ship for a while, so the preview has a row to show.
        const tilvane::SpriteSet ship = window.GetWorkspace().spriteSet;
        const tilvane::SpriteSet tiles = LevelTiles();
        // Only the sprites are added; the workspace keeps its own palette.
        for (int i = 0; i < tiles.Count(); ++i) window.GetWorkspace().spriteSet.Append(tiles.At(i));
        ok &= SavePreviewBeside(window, *window.Controls().Button(tilvane::ui::kGbaPreviewButton),
                                window.GbaPreview(), folder, "gba-preview-sprites.png");
        // Back to the ship alone, so the added tiles do not show in the later pictures.
        window.GetWorkspace().spriteSet = ship;
    }

    // The Copy/Paste popup after a selection, with something copied earlier.
    tilvane::EditBuffer& buffer = window.GetWorkspace().editBuffer;
    buffer.SetTool(tilvane::ToolMode::CopyPaste);
    buffer.PressAt(1, 1, 1);
    // Selects from cell (1, 1) to (5, 4) with the button held; the next move, with no button, ends
    // the drag so that the selection can be copied.
    buffer.PointerMoved(5, 4, true, false);
    buffer.PointerMoved(5, 4, false, false);
    buffer.CopySelection();
    buffer.PressAt(2, 2, 1);
    // This second drag is left open while the menu is filled and grabbed; the move without a
    // button after menu.hide() finishes it.
    buffer.PointerMoved(6, 6, true, false);
    QMenu menu;
    tilvane::ui::FillMenu(menu, buffer.PopupMenuContent());
    // popup() returns at once, where exec() would block until a choice was made, so the menu can
    // be grabbed on the next line.
    menu.popup(window.Canvas().mapToGlobal(QPoint(200, 200)));
    ok &= Save(menu, folder, "copy-paste-menu.png");
    menu.hide();
    buffer.PointerMoved(6, 6, false, false);


    // The import dialog with a bitmap read, then its preview.
    const QString sheet = QDir::temp().filePath("game/ships.bmp");
    QDir::temp().mkpath("game");
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
    QFile::remove(sheet);
    QFile::copy(QString(TILVANE_TEST_DATA_DIR) + "/formats/fixtures/v3_4bit_64x32.bmp", sheet);
    FixedFilePrompts prompts(sheet.toStdString());
    // Must be in place before the import dialog's file button is clicked. Both it and mapServices
    // below point to prompts, which therefore has to outlive them.
    tilvane::ui::ScopedPlatformServices services({&prompts, nullptr, {}});
    tilvane::ui::ImportDialog import(&window);
    import.SetSixteenColourMode(true);
    // Runs inside import.Run(), in the same way as in SaveWhileRunning, but works the dialog's
    // controls before the grab.
    QTimer::singleShot(200, &import, [&] {
        import.Controls().Button(tilvane::ui::ImportDialog::kSelectFileButton)->click();
        import.Controls().CheckBox(tilvane::ui::ImportDialog::kMultipleCheck)->setChecked(true);
        import.Controls().List(tilvane::ui::ImportDialog::kSpriteSizeList)->setCurrentIndex(1);
        import.Controls().Edit(tilvane::ui::ImportDialog::kIntoPaletteEdit)->setText("2");
        ok &= Save(import, folder, "import-dialog.png");
        // Armed before the Show Preview click because the preview is modal too: the click does not
        // return until the preview closes, and this inner timer is what closes it.
        QTimer::singleShot(200, &import, [&] {
            if (QWidget* preview = QApplication::activeModalWidget()) {
                QApplication::processEvents();
                // Only the top left 160 x 96 pixels of the preview are kept.
                ok &= preview->grab(QRect(0, 0, 160, 96)).save(folder.filePath("import-preview.png"));
                preview->close();
            }
        });
        import.Controls().Button(tilvane::ui::ImportDialog::kShowPreviewButton)->click();
        import.done(QDialog::Rejected);
    });
    import.Run();

    // The folder is only text for the picture, as SaveWhileRunning ends the dialog with Rejected.
    tilvane::CSourceSettings settings{"/home/me/game/gfx/", "ships", "ship"};
    tilvane::ui::GenerateCDialog generate(settings, &window);
    ok &= SaveWhileRunning(generate, folder, "generate-c-dialog.png");

    // The map editor on a little level, opened with the "Map Editor" button.
    Workspace& ws = window.GetWorkspace();
    // Turned off before the set is replaced, as the edit buffer still holds the ship, which does
    // not belong among the level's tiles.
    ws.autoStoreEdit = false;
    ws.spriteSet = LevelTiles();
    tilvane::ui::MapEditorWindow& map = window.MapWindow();
    // Takes the place of running a dialog modally: it shows the dialog, works it from here, hides
    // it and returns its result. It is entered twice, since the mappings button clicked in the map
    // editor's branch opens the key mappings dialog through it again.
    const auto runDialog = [&](QDialog& dialog) {
        dialog.show();
        dialog.activateWindow();
        QApplication::processEvents();
        if (auto* mappings = qobject_cast<tilvane::ui::KeyMappingsDialog*>(&dialog)) {
            MapLetters(*mappings);
            ok &= Save(dialog, folder, "key-mappings-dialog.png");
            // OK rather than a plain close, so that the mappings are accepted for the Text tool.
            mappings->Controls().Button(tilvane::ui::kIdOk)->click();
        } else if (&dialog == &map) {
            // Comes before DrawLevel, which types letters that need these mappings.
            map.Controls().Button(tilvane::ui::kMapTextMappingsButton)->click();
            DrawLevel(map);
            ok &= Save(map, folder, "map-editor.png");
            map.Controls().Edit(tilvane::ui::kMapZoomEdit)->setText("2");
            // Eight steps of (1, 1) move the zoomed view away from the map's corner.
            for (int i = 0; i < 8; ++i) map.PositionView().Nudge(1, 1);
            QApplication::processEvents();
            ok &= Save(map, folder, "map-editor-zoom.png");
            if (tilvane::ui::GbaPreviewWindow::BuiltIn())
                ok &= SavePreviewBeside(
                    map, *map.Controls().Button(tilvane::ui::kMapGbaPreviewButton),
                    map.GbaPreview(), folder, "gba-preview-map.png");

            // The Copy/Paste popup over a selection, with a platform copied earlier.
            tilvane::MapEditBuffer& engine = map.Editor().engine;
            map.Controls().List(tilvane::ui::kMapModeList)->setCurrentIndex(
                static_cast<int>(tilvane::MapToolMode::CopyPaste));
            // Cells 9 to 16 of row 17 are the first brick platform that DrawLevel laid.
            engine.PressAt(9, 17);
            engine.PointerMoved(16, 17, true, false);
            engine.PointerMoved(16, 17, false, false);
            engine.CopySelection();
            engine.PressAt(12, 10);
            // The selection stays open while the menu is shown, as with the sprite popup in the
            // main window.
            engine.PointerMoved(15, 13, true, false);
            QMenu menu;
            tilvane::ui::FillMenu(menu, engine.PopupMenuContent());
            menu.popup(map.Canvas().mapToGlobal(QPoint(120, 120)));
            ok &= Save(menu, folder, "map-copy-paste-menu.png");
            menu.hide();
            engine.PointerMoved(15, 13, false, false);
            map.Controls().Button(tilvane::ui::kMapExitButton)->click();
        }
        const int result = dialog.result();
        dialog.hide();
        return result;
    };
    {
        tilvane::ui::ScopedPlatformServices mapServices({&prompts, nullptr, runDialog});
        // Runs the whole map editor part through runDialog and returns after its Exit click. The
        // block around it takes mapServices away again afterwards.
        ws.OpenMapEditor();
    }
    return ok ? 0 : 1;
}
