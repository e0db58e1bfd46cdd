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
#include <QTest>
#include <QTimer>

#include "core/sprite_shape.h"
#include "ui/generate_c_dialog.h"
#include "ui/import_dialog.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/platform/platform_services.h"
#include "ui/platform/popup_menu.h"
#include "ui/platform/qt_prompts.h"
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

// The real prompts, except that the file dialog answers with one fixed file.
class FixedFilePrompts : public tilvane::ui::QtPrompts {
public:
    explicit FixedFilePrompts(std::string path) : path(std::move(path)) {}
    std::optional<std::string> ChooseFile(QWidget*, const tilvane::ui::FileRequest&) override { return path; }

private:
    std::string path;
};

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


    // The import dialog with a bitmap read, then its preview.
    const QString sheet = QDir::temp().filePath("game/ships.bmp");
    QDir::temp().mkpath("game");
    QFile::remove(sheet);
    QFile::copy(QString(TILVANE_TEST_DATA_DIR) + "/formats/fixtures/v3_4bit_64x32.bmp", sheet);
    FixedFilePrompts prompts(sheet.toStdString());
    tilvane::ui::ScopedPlatformServices services({&prompts, nullptr, {}});
    tilvane::ui::ImportDialog import(&window);
    import.SetSixteenColourMode(true);
    QTimer::singleShot(200, &import, [&] {
        import.Controls().Button(tilvane::ui::ImportDialog::kSelectFileButton)->click();
        import.Controls().CheckBox(tilvane::ui::ImportDialog::kMultipleCheck)->setChecked(true);
        import.Controls().List(tilvane::ui::ImportDialog::kSpriteSizeList)->setCurrentIndex(1);
        import.Controls().Edit(tilvane::ui::ImportDialog::kIntoPaletteEdit)->setText("2");
        ok &= Save(import, folder, "import-dialog.png");
        QTimer::singleShot(200, &import, [&] {
            if (QWidget* preview = QApplication::activeModalWidget()) {
                QApplication::processEvents();
                ok &= preview->grab(QRect(0, 0, 160, 96)).save(folder.filePath("import-preview.png"));
                preview->close();
            }
        });
        import.Controls().Button(tilvane::ui::ImportDialog::kShowPreviewButton)->click();
        import.done(QDialog::Rejected);
    });
    import.Run();

    tilvane::CSourceSettings settings{"/home/me/game/gfx/", "ships", "ship"};
    tilvane::ui::GenerateCDialog generate(settings, &window);
    ok &= SaveWhileRunning(generate, folder, "generate-c-dialog.png");
    return ok ? 0 : 1;
}
