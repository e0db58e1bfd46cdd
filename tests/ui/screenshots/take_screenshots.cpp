// Grabs the program's windows into PNG files for the help pages and for a
// person checking the layout: tilvane_screenshots OUTPUT_FOLDER.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "core/sprite_shape.h"
#include "ui/about_box.h"
#include "ui/generate_c_dialog.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/platform/popup_menu.h"
#include "ui/sprite_canvas.h"

namespace {

using tilvane::Workspace;
using tilvane::ui::MainWindow;

bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    const bool ok = widget.grab().save(folder.filePath(name));
    if (!ok) qWarning("could not write %s", qPrintable(folder.filePath(name)));
    return ok;
}

// Runs a dialog modally as the program does and grabs it once it shows.
bool SaveWhileRunning(tilvane::ui::ModalDialog& dialog, const QDir& folder, const QString& name) {
    bool ok = false;
    QTimer::singleShot(200, &dialog, [&] {
        ok = Save(dialog, folder, name);
        dialog.done(QDialog::Rejected);
    });
    dialog.Run();
    return ok;
}

// A little ship drawn cell by cell with the mouse, as a user would.
void DrawShip(MainWindow& window) {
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
            const QPoint at(x * canvas.CellSize() + 5, y * canvas.CellSize() + 5);
            QTest::mousePress(&canvas, Qt::LeftButton, {}, at);
            QTest::mouseMove(&canvas, at);
        }
    }
    window.Controls().Edit(tilvane::ui::kForegroundEdit)->setText("1");
    window.Controls().Edit(tilvane::ui::kNameEdit)->setText("ship");
    ws.StoreSprite();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: tilvane_screenshots OUTPUT_FOLDER");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(".");
    bool ok = true;

    MainWindow window;
    window.show();
    QApplication::processEvents();
    ok &= Save(window, folder, "main-window-start.png");
    DrawShip(window);
    ok &= Save(window, folder, "main-window.png");

    // The Copy/Paste popup after a selection, with something copied earlier.
    tilvane::EditBuffer& buffer = window.GetWorkspace().editBuffer;
    buffer.SetTool(tilvane::ToolMode::CopyPaste);
    buffer.PressAt(1, 1, 1);
    buffer.PointerMoved(5, 4, true, false);
    buffer.PointerMoved(5, 4, false, false);
    buffer.CopySelection();
    buffer.PressAt(2, 2, 1);
    buffer.PointerMoved(6, 6, true, false);
    QMenu menu;
    tilvane::ui::FillMenu(menu, buffer.PopupMenuContent());
    menu.popup(window.Canvas().mapToGlobal(QPoint(200, 200)));
    ok &= Save(menu, folder, "copy-paste-menu.png");
    menu.hide();
    buffer.PointerMoved(6, 6, false, false);

    tilvane::ui::AboutBox about(&window);
    ok &= SaveWhileRunning(about, folder, "about-box.png");

    tilvane::CSourceSettings settings{"/home/me/game/gfx/", "ships", "ship"};
    tilvane::ui::GenerateCDialog generate(settings, &window);
    ok &= SaveWhileRunning(generate, folder, "generate-c-dialog.png");
    return ok ? 0 : 1;
}
