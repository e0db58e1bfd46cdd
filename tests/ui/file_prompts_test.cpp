/*
 * Checks the step from plain requests to Qt file dialogs and message boxes. Filter strings and
 * default extensions are converted as text; QtPrompts then builds dialogs from a FileRequest or a
 * message, and the tests inspect them without running them, so nothing waits for a user. The last
 * test does show its boxes, because where their lines break can be measured only after layout.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "ui/platform/file_filter.h"
#include "ui/platform/qt_prompts.h"

namespace tilvane::ui {
namespace {

TEST(FileFilterTest, TurnsPairsIntoQtNameFilters) {
    // The string holds description and pattern in turn, divided by bars and ended by two. "*.*"
    // becomes "*", since Qt takes the dot literally and would leave out names without one.
    EXPECT_EQ(ToQtNameFilters("Tilvane Sprite/Tile File (*.tlx)|*.tlx|All Files (*.*)|*.*||"),
              (QStringList{"Tilvane Sprite/Tile File (*.tlx)", "All Files (*)"}));
    EXPECT_EQ(ToQtNameFilters("Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||"),
              (QStringList{"Bitmap (*.bmp)", "All Files (*)"}));
    // The patterns of the pair count, not those in the description.
    EXPECT_EQ(ToQtNameFilters("Images|*.bmp;*.dib||"), (QStringList{"Images (*.bmp *.dib)"}));
    EXPECT_EQ(ToQtNameFilters("Maps (*.old)|*.tlm||"), (QStringList{"Maps (*.tlm)"}));
    EXPECT_EQ(ToQtNameFilters(""), QStringList());
    // A description with no pattern after it is dropped.
    EXPECT_EQ(ToQtNameFilters("Dangling|"), QStringList());
}

TEST(FileFilterTest, AppendsTheDefaultExtensionOnlyToANameWithout) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    // Only a dot in the last part of the path counts: ships.v2 has an extension already, but the
    // dot in /tmp.d does not stop ships from getting one. A path ending in a slash has no name to
    // extend, and an empty extension adds nothing.
    for (const Case& c :
         {Case{"/tmp/ships", "tlx", "/tmp/ships.tlx"},
          Case{"/tmp/ships.tlx", "tlx", "/tmp/ships.tlx"},
          Case{"/tmp/ships.v2", "tlx", "/tmp/ships.v2"},
          Case{"/tmp.d/ships", "tlx", "/tmp.d/ships.tlx"}, Case{"ships", "bmp", "ships.bmp"},
          Case{"/tmp/ships", "", "/tmp/ships"}, Case{"/tmp/", "tlx", "/tmp/"}}) {
        EXPECT_EQ(AppendDefaultExtension(c.path, c.extension), c.expected) << c.path;
    }
}

TEST(QtPromptsTest, FileDialogsAreSetUpAsAsked) {
    FileRequest save;
    save.save = true;
    save.defaultExtension = "tlx";
    save.initialName = "/tmp/ships.tlx";
    save.filter = "Tilvane Sprite/Tile File (*.tlx)|*.tlx|All Files (*.*)|*.*||";
    const auto saveDialog = QtPrompts::MakeFileDialog(nullptr, save);
    EXPECT_EQ(saveDialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(saveDialog->fileMode(), QFileDialog::AnyFile);
    // With this option the dialog accepts an existing file without asking.
    EXPECT_TRUE(saveDialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(saveDialog->defaultSuffix(), "tlx");
    EXPECT_EQ(saveDialog->nameFilters(),
              (QStringList{"Tilvane Sprite/Tile File (*.tlx)", "All Files (*)"}));
    EXPECT_EQ(saveDialog->directory().absolutePath(), "/tmp");

    FileRequest open;
    open.defaultExtension = "bmp";
    open.filter = "Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||";
    // This limits the choice to files that exist, where the save dialog above takes a new name as
    // well.
    open.mustExist = true;
    const auto openDialog = QtPrompts::MakeFileDialog(nullptr, open);
    EXPECT_EQ(openDialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(openDialog->fileMode(), QFileDialog::ExistingFile);
}

TEST(QtPromptsTest, MessageBoxesShowTheIconAndButtonsAsked) {
    struct Case {
        MessageIcon icon;
        QMessageBox::Icon shown;
    };
    for (const Case& c : {Case{MessageIcon::Error, QMessageBox::Critical},
                          Case{MessageIcon::Warning, QMessageBox::Warning},
                          Case{MessageIcon::Question, QMessageBox::Question},
                          Case{MessageIcon::Notice, QMessageBox::Information}}) {
        // The last argument picks the buttons: false gives OK alone, true gives Yes and No with
        // Yes as the default.
        const auto box = QtPrompts::MakeMessageBox(nullptr, {"Text\nmore", "Title", c.icon}, false);
        EXPECT_EQ(box->icon(), c.shown);
        EXPECT_EQ(box->text(), "Text\nmore");
        EXPECT_EQ(box->windowTitle(), "Title");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    }
    const auto question =
        QtPrompts::MakeMessageBox(nullptr, {"Sure?", "Question", MessageIcon::Question}, true);
    EXPECT_EQ(question->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question->defaultButton(),
              qobject_cast<QPushButton*>(question->button(QMessageBox::Yes)));
}

// The longest messages, each line of which a message box would otherwise break itself where
// its width runs out ("...not 1 to 128 a" above "side).").
TEST(QtPromptsTest, LongMessageLinesBreakAtSpacesIntoEvenLines) {
    // The last text has three short lines and must come out unchanged; the others have long lines
    // that may be broken.
    const std::vector<std::string> texts = {
        "This map file is damaged (its map is 500 x 32 tiles, not 1 to 128 a side).\n"
        "It cannot be loaded; the map has not been changed.",
        "Tile 70000 at 127,127 cannot be stored in a map file (at most 65536 tiles).\n"
        "The map was not saved.",
        "The array name \"9lives_and_more\" is not a C identifier (letters, digits and "
        "underscores, not beginning with a digit).",
        "This sprite set file is damaged (its sprite 65536 has a width of 96, not 8, 16, 32 or "
        "64 pixels).\nIt cannot be loaded; the sprite set has not been changed.",
        "Failed to write file.\nThe map was not saved; any file\nalready there is unchanged.",
    };
    // When this variable is set, a picture of each box is saved to that folder; otherwise no files
    // are written.
    const QByteArray shots = qgetenv("TILVANE_SCREENSHOT_DIR");
    int n = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto box =
            QtPrompts::MakeMessageBox(nullptr, {text, "Error", MessageIcon::Error}, false);
        const QString shown = box->text();
        // Only spaces became line breaks, and lines of the message's own stayed as they were.
        EXPECT_EQ(QString(shown).replace('\n', ' '),
                  QString::fromStdString(text).replace('\n', ' '));
        const QStringList own = QString::fromStdString(text).split('\n');
        const QStringList lines = shown.split('\n');
        EXPECT_GE(lines.size(), own.size());
        if (own.size() == 3) {
            EXPECT_EQ(lines, own) << "short lines are left alone";
        }

        box->show();
        // The label has no final size until layout has run.
        QApplication::processEvents();
        const QFontMetrics metrics(box->font());
        QLabel* label = nullptr;
        // The box can hold other labels, such as the icon's, so the right one is found by its
        // text.
        for (QLabel* l : box->findChildren<QLabel*>())
            if (l->text() == shown) label = l;
        ASSERT_NE(label, nullptr);
        // The widest line in pixels, which the label must at least match. In height the label may
        // exceed its lines by half a line, so an extra break is caught: three lines allow 3.5, not
        // 4.
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // The box breaks none of the lines again: its label is as tall as the lines given.
        EXPECT_LE(label->height(), metrics.lineSpacing() * lines.size() + metrics.lineSpacing() / 2)
            << shown.toStdString();
        EXPECT_GE(label->width(), widest);
        // No line of a broken sentence is much shorter than the rest of it.
        for (const QString& line : own) {
            // Each of the message's own lines is wrapped again by itself with the box's font and
            // screen, because the shown text mixes these breaks with the message's own.
            const QStringList parts =
                WrapMessageText(line, metrics, MessageLineWidth(box->screen())).split('\n');
            if (parts.size() < 2) continue;
            int shortest = widest;
            int longest = 0;
            for (const QString& part : parts) {
                shortest = std::min(shortest, metrics.horizontalAdvance(part));
                longest = std::max(longest, metrics.horizontalAdvance(part));
            }
            // The shortest part must be more than half the longest: 160 against 300 pixels passes,
            // 150 does not.
            EXPECT_GT(shortest * 2, longest) << line.toStdString();
        }
        if (!shots.isEmpty())
            box->grab().save(QString::fromUtf8(shots) + QString("/message-%1.png").arg(n));
        ++n;
    }
}

}  // namespace
}  // namespace tilvane::ui
