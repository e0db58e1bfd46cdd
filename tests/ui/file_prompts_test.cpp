#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "ui/platform/file_filter.h"
#include "ui/platform/qt_prompts.h"

namespace tilvane::ui {
namespace {

TEST(FileFilterTest, TurnsPairsIntoQtNameFilters) {
    EXPECT_EQ(ToQtNameFilters("Tilvane Sprite/Tile File (*.tlx)|*.tlx|All Files (*.*)|*.*||"),
              (QStringList{"Tilvane Sprite/Tile File (*.tlx)", "All Files (*)"}));
    EXPECT_EQ(ToQtNameFilters("Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||"),
              (QStringList{"Bitmap (*.bmp)", "All Files (*)"}));
    // The patterns of the pair count, not those in the description.
    EXPECT_EQ(ToQtNameFilters("Images|*.bmp;*.dib||"), (QStringList{"Images (*.bmp *.dib)"}));
    EXPECT_EQ(ToQtNameFilters("Maps (*.old)|*.tlm||"), (QStringList{"Maps (*.tlm)"}));
    EXPECT_EQ(ToQtNameFilters(""), QStringList());
    EXPECT_EQ(ToQtNameFilters("Dangling|"), QStringList());
}

TEST(FileFilterTest, AppendsTheDefaultExtensionOnlyToANameWithout) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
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
    EXPECT_TRUE(saveDialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(saveDialog->defaultSuffix(), "tlx");
    EXPECT_EQ(saveDialog->nameFilters(),
              (QStringList{"Tilvane Sprite/Tile File (*.tlx)", "All Files (*)"}));
    EXPECT_EQ(saveDialog->directory().absolutePath(), "/tmp");

    FileRequest open;
    open.defaultExtension = "bmp";
    open.filter = "Bitmap (*.bmp)|*.bmp|All Files (*.*)|*.*||";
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

}  // namespace
}  // namespace tilvane::ui
