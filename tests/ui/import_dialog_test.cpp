/*
 * Drives the import dialog and its preview through their real controls under a headless platform,
 * then checks what the controls show and what reaches the workspace's sprite set. Answers to
 * prompts and actions for dialogs are queued on the platform first; the click that opens a prompt
 * or dialog then uses them up, so the queueing order is the order in which things must open.
 * Import runs one import dialog from the main window, and its checks on the workspace follow once
 * that dialog has ended. The preview tests use the dialogs directly, without a main window, and
 * compare grabbed pixels with the fixture pattern. The last test looks only at the layout of the
 * controls.
 */
#include "ui/import_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>

#include "formats/bmp_fixture_pattern.h"
#include "formats/bmp_reader.h"
#include "support/headless_platform.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/pixel_preview.h"
#include "ui/platform/spin.h"
#include "ui/preview_dialog.h"

namespace tilvane {
namespace {

using testing::FixtureColour;
using testing::FixturePath;
using testing::FixturePixel;
using testing::HeadlessPlatform;
using ui::ImportDialog;
using ui::MainWindow;
using ui::PreviewDialog;

const std::string kBitmap64x32 = FixturePath("v3_4bit_64x32.bmp");
const std::string kRangeMessage = "Please enter an integer between 0 and 15.";

// Sends real key events, so the edit goes through the same path as a user's typing. Selecting
// everything first lets the new text replace the old one: "2" typed over "0" gives "2", not "02".
// An empty text types nothing and so leaves the old text in place.
void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Reads the six figures in a fixed order that the expected lists rely on: palette size, width,
// height, sprites across, sprites down, total. For a 64 x 32 bitmap of 16 colours cut into 8x8
// sprites this gives 16, 64, 32, then 64 / 8 = 8, 32 / 8 = 4 and 8 * 4 = 32.
std::vector<std::string> Figures(const ImportDialog& d) {
    std::vector<std::string> texts;
    for (int id :
         {ImportDialog::kPaletteSizeEdit, ImportDialog::kWidthEdit, ImportDialog::kHeightEdit,
          ImportDialog::kAcrossEdit, ImportDialog::kDownEdit, ImportDialog::kTotalEdit}) {
        texts.push_back(d.Controls().Edit(id)->text().toStdString());
    }
    return texts;
}

// Needs one entry for each id read by Figures, or the comparison fails by length alone.
const std::vector<std::string> kNoFigures = {"0", "0", "0", "0", "0", "0"};

bool Enabled(const ImportDialog& d, int id) {
    return d.Controls().Find(id)->isEnabled();
}

// Import settings chosen through the controls.
struct Choices {
    // A field left out of the braces takes the default here, not the dialog's present state,
    // because Choose sets all four controls.
    bool multiple = true;
    int sizeIndex = 1;  // "16x16"
    const char* intoPalette = "2";
    bool insertInFront = false;
};

// The size is set while the palette edit still holds its old text, and choosing a size makes the
// dialog read its controls, so that old text should be in range. Use this in 16-colour mode only:
// in 256 colours the palette edit is disabled and ignores typed keys.
void Choose(ImportDialog& d, const Choices& c) {
    d.Controls().CheckBox(ImportDialog::kMultipleCheck)->setChecked(c.multiple);
    d.Controls().List(ImportDialog::kSpriteSizeList)->setCurrentIndex(c.sizeIndex);
    Retype(d.Controls().Edit(ImportDialog::kIntoPaletteEdit), c.intoPalette);
    d.Controls().CheckBox(ImportDialog::kInsertCheck)->setChecked(c.insertInFront);
}

// The import dialog of a shown main window, driven by scripted runs.
struct ImportDialogTest : ::testing::Test {
    // Declared before the window, so that it exists when the window is built and is destroyed
    // after it.
    HeadlessPlatform platform;
    MainWindow window;
    // A reference into the window, valid because the window is declared first; it shows the state
    // that the window itself works on.
    Workspace& ws = window.GetWorkspace();

    ImportDialogTest() {
        // Keyboard focus needs an active window, and the pending events have to be handled before
        // the first scripted click.
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    // Presses "Import..." with action driving the dialog it opens.
    void Import(std::function<void(ImportDialog&)> action) {
        // Queued before the click, because the dialog runs inside it. The lambda keeps its own
        // copy of the action, and the cast to a reference throws if another kind of dialog opens
        // instead.
        platform.dialogs.actions.push_back(
            [action](QDialog& d) { action(dynamic_cast<ImportDialog&>(d)); });
        QTest::mouseClick(window.Controls().Button(ui::kImportButton), Qt::LeftButton);
    }
    // The answer must be waiting before the click, since the button asks at once. Call this only
    // when the palette number is in range: otherwise the button shows a message instead of asking,
    // and the answer stays in the list for a later question.
    void SelectFile(ImportDialog& d, const std::string& path) {
        platform.prompts.fileAnswers.push_back(path);
        d.Controls().Button(ImportDialog::kSelectFileButton)->click();
    }
};

TEST_F(ImportDialogTest, OpensWithItsControlsAndAsksForABitmapFile) {
    Import([&](ImportDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Tilvane Tool - Import");
        EXPECT_EQ(d.size(),
                  QSize(d.Controls().Units().ToPixelsX(277), d.Controls().Units().ToPixelsY(210)));
        EXPECT_FALSE(Enabled(d, ui::kIdOk));
        EXPECT_FALSE(Enabled(d, ImportDialog::kShowPreviewButton));
        EXPECT_TRUE(d.Controls().Button(ui::kIdOk)->isDefault());
        EXPECT_TRUE(d.Controls().Edit(ImportDialog::kFileEdit)->isReadOnly());
        const QComboBox* sizes = d.Controls().List(ImportDialog::kSpriteSizeList);
        ASSERT_EQ(sizes->count(), 12);
        EXPECT_EQ(sizes->currentText(), "8x8");
        EXPECT_EQ(sizes->itemText(4), "16x8");
        EXPECT_EQ(sizes->itemText(11), "32x64");
        EXPECT_TRUE(d.Controls().CheckBox(ImportDialog::kPaletteCheck)->isChecked());
        EXPECT_EQ(d.Controls().Edit(ImportDialog::kIntoPaletteEdit)->text(), "0");
        EXPECT_TRUE(Enabled(d, ImportDialog::kIntoPaletteEdit));
        EXPECT_TRUE(Enabled(d, ImportDialog::kIntoPaletteSpin));
        EXPECT_EQ(Figures(d), kNoFigures);

        platform.prompts.fileAnswers.push_back(std::nullopt);
        d.Controls().Button(ImportDialog::kSelectFileButton)->click();
        EXPECT_FALSE(Enabled(d, ui::kIdOk)) << "a cancelled choice changes nothing";
        SelectFile(d, kBitmap64x32);
        EXPECT_TRUE(Enabled(d, ui::kIdOk));
        EXPECT_TRUE(Enabled(d, ImportDialog::kShowPreviewButton));
        EXPECT_EQ(d.Controls().Edit(ImportDialog::kFileEdit)->text().toStdString(), kBitmap64x32);
        EXPECT_EQ(Figures(d), (std::vector<std::string>{"16", "64", "32", "8", "4", "32"}));
        d.Controls().List(ImportDialog::kSpriteSizeList)->setCurrentIndex(11);  // 32x64
        // Only whole sprites count: 64 / 32 = 2 across, but 32 / 64 = 0 down, so the total is 0
        // although the bitmap is wide enough.
        EXPECT_EQ(Figures(d), (std::vector<std::string>{"16", "64", "32", "2", "0", "0"}));
        d.Controls().Button(ui::kIdCancel)->click();
    });
    // Both the cancelled and the answered choice are recorded here. The file edit was still empty
    // each time, hence the empty initial name.
    const auto& asked = platform.prompts.asked;
    ASSERT_EQ(asked.size(), 2u);
    for (const auto& question : asked) {
        EXPECT_EQ(question.kind, testing::ScriptedPrompts::Kind::File);
        EXPECT_FALSE(question.file.save);
        EXPECT_TRUE(question.file.mustExist);
        EXPECT_EQ(question.file.defaultExtension, "bmp");
        EXPECT_EQ(question.file.filter,
                  "Images (*.bmp *.png)|*.bmp;*.png|Windows Bitmap (*.bmp)|*.bmp|PNG Image "
                  "(*.png)|*.png|All Files (*.*)|*.*||");
        EXPECT_EQ(question.file.initialName, "") << "no file was chosen before either";
    }
    EXPECT_TRUE(platform.prompts.Messages().empty());
}

// The 64 x 32 bitmap cut into 16 x 16 sprites for bank 2, appended or in front of object 3.
class CutIntoSixteenBySixteen : public ImportDialogTest,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(CutIntoSixteenBySixteen, PlacesEightSpritesInReadingOrderAndTheColoursInBank2) {
    const bool insertInFront = GetParam();
    // The workspace starts with one object, so two clicks make three, and the eight imported
    // sprites bring the count to 11.
    QTest::mouseClick(window.Controls().Button(ui::kAddButton), Qt::LeftButton);
    QTest::mouseClick(window.Controls().Button(ui::kAddButton), Qt::LeftButton);
    window.Controls().SpinControl(ui::kObjectSpin)->SetPosition(3);
    ASSERT_EQ(ws.currentObject, 3);
    // The pixel and the name are changed only in the edit buffer and the name edit. The import has
    // to store them in object 3 before it adds sprites, or they would be lost or land in the wrong
    // sprite.
    ws.editBuffer.SetPixel(0, 0, 9);
    window.Controls().Edit(ui::kNameEdit)->setText("third");
    const Palette before = ws.spriteSet.palette;

    Import([&](ImportDialog& d) {
        SelectFile(d, kBitmap64x32);
        Choose(d, {.insertInFront = insertInFront});
        EXPECT_EQ(Figures(d), (std::vector<std::string>{"16", "64", "32", "4", "2", "8"}));
        d.Controls().Button(ui::kIdOk)->click();
    });

    ASSERT_EQ(ws.spriteSet.Count(), 11);
    EXPECT_EQ(ws.objectCount, 11);
    EXPECT_EQ(window.Controls().Edit(ui::kObjectCountEdit)->text(), "11");
    EXPECT_EQ(ws.currentObject, 3);
    // Objects count from 1 and At from 0, so object 3 is At(2). Inserted in front, the new sprites
    // take 2 to 9 and the former one moves to 2 + 8 = 10; appended, they take 3 to 10 and it stays
    // at 2.
    const int first = insertInFront ? 2 : 3;
    const Sprite& former = ws.spriteSet.At(insertInFront ? 10 : 2);
    EXPECT_EQ(former.GetName(), "third") << "stored before the import";
    EXPECT_EQ(former.GetPixel(0, 0), 9);
    for (int k = 0; k < 8; ++k) {
        const Sprite& s = ws.spriteSet.At(first + k);
        SCOPED_TRACE(k);
        EXPECT_EQ(s.GetWidth(), 16);
        EXPECT_EQ(s.GetHeight(), 16);
        EXPECT_EQ(s.GetBank(), 2);
        EXPECT_EQ(s.GetName(), "");
        // Turns the sprite number into its top left corner, four sprites to a row: k = 5 gives
        // column 1 and row 1, so left = 16 and top = 16.
        const int left = k % 4 * 16;
        const int top = k / 4 * 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(s.GetPixel(x, y), FixturePixel(left + x, top + y, 4, 16))
                    << x << "," << y;
    }
    for (int i = 0; i < kPaletteSize; ++i) {
        const PaletteEntry& entry = ws.spriteSet.palette[static_cast<size_t>(i)];
        // Bank 2 covers the entries from 2 * 16 = 32 to 47. The shift by 3 brings 8-bit components
        // down to 5 bits, so 255 becomes 31. Entries outside the bank must keep their earlier
        // colours.
        if (i >= 32 && i < 48) {
            const BitmapColour c = FixtureColour(i - 32);
            EXPECT_EQ(entry, (PaletteEntry{c.red >> 3, c.green >> 3, c.blue >> 3})) << i;
        } else {
            EXPECT_EQ(entry, before[static_cast<size_t>(i)]) << i;
        }
    }
    // The buffer holds object 3: the first imported sprite, or the former one.
    EXPECT_EQ(ws.editBuffer.Width(), insertInFront ? 16 : 8);
    EXPECT_EQ(ws.editBuffer.VisiblePixel(0, 0), insertInFront ? FixturePixel(0, 0, 4, 16) : 9);
}

// Runs the test with false (appended) and with true (in front).
INSTANTIATE_TEST_SUITE_P(AppendedOrInFront, CutIntoSixteenBySixteen, ::testing::Bool());

TEST_F(ImportDialogTest, CancelChangesNothingAfterAFileWasRead) {
    const SpriteSet before = ws.spriteSet;
    Import([&](ImportDialog& d) {
        SelectFile(d, kBitmap64x32);
        Choose(d, {});
        d.Controls().Button(ui::kIdCancel)->click();
    });
    EXPECT_EQ(ws.spriteSet, before);
    EXPECT_EQ(ws.objectCount, 1);
    Import([&](ImportDialog& d) {
        // Escape goes to the dialog itself and must end it like Cancel, even though the bitmap
        // read in the first run is still held.
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(ws.spriteSet, before);
}

// One unusable file with the message it must bring up; the fixture's name also serves as the
// test's name.
struct RefusedCase {
    const char* fixture;
    const char* text;
    const char* title;
};

class RefusedBitmap : public ImportDialogTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedBitmap, ShowsTheReadersMessageAndLeavesNothingToImport) {
    const std::string refused = FixturePath(GetParam().fixture);
    Import([&](ImportDialog& d) {
        // A good bitmap is read first, so that the refused one has figures and enabled buttons to
        // clear. On a fresh dialog these checks would pass even if a failed read changed nothing.
        SelectFile(d, kBitmap64x32);
        ASSERT_TRUE(Enabled(d, ui::kIdOk));
        SelectFile(d, refused);
        // Messages leaves out the file questions, so one entry is expected although two files were
        // asked for.
        const auto messages = platform.prompts.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], (Message{GetParam().text, GetParam().title, MessageIcon::Error}));
        // The message comes after the file question, so it is the last one asked, and the dialog
        // owns it rather than the main window.
        EXPECT_EQ(platform.prompts.asked.back().owner, &d);
        EXPECT_FALSE(Enabled(d, ui::kIdOk));
        EXPECT_FALSE(Enabled(d, ImportDialog::kShowPreviewButton));
        EXPECT_EQ(Figures(d), kNoFigures);
        EXPECT_EQ(d.Controls().Edit(ImportDialog::kFileEdit)->text().toStdString(), refused);
        // The bitmap read before is no longer the one named.
        d.Controls().List(ImportDialog::kSpriteSizeList)->setCurrentIndex(1);
        EXPECT_EQ(Figures(d), kNoFigures);
        QTest::keyClick(d.Controls().Edit(ImportDialog::kIntoPaletteEdit), Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "Enter does not press a disabled OK";
        d.Controls().Button(ui::kIdCancel)->click();
    });
    // The refused path outlives the dialog and is offered as the initial name, but no bitmap goes
    // with it. The cancelled question lets the test see that name without reading another file.
    Import([&](ImportDialog& d) {
        EXPECT_FALSE(Enabled(d, ui::kIdOk)) << "still nothing read when opened again";
        EXPECT_EQ(Figures(d), kNoFigures);
        platform.prompts.fileAnswers.push_back(std::nullopt);
        d.Controls().Button(ImportDialog::kSelectFileButton)->click();
        EXPECT_EQ(platform.prompts.asked.back().file.initialName, refused);
        d.Controls().Button(ui::kIdCancel)->click();
    });
    EXPECT_EQ(ws.spriteSet.Count(), 1);
}

// The titles follow a pattern: a readable file in an unsupported colour format gives "Lazy Coder
// Error", while a file that is neither format or is damaged gives "Error".
INSTANTIATE_TEST_SUITE_P(
    BmpAndPng, RefusedBitmap,
    ::testing::Values(RefusedCase{"refused_1bit_8x2.bmp", "Sorry - only 16/256 colour support",
                                  "Lazy Coder Error"},
                      RefusedCase{"refused_24bit_2x2.bmp", "Sorry - only 16/256 colour support",
                                  "Lazy Coder Error"},
                      RefusedCase{"make_bmp_fixtures.py", "Not a Windows/OS2 Bitmap", "Error"},
                      RefusedCase{"png_rgb_4x4.png",
                                  "Sorry - only indexed-colour (palette) PNG support",
                                  "Lazy Coder Error"},
                      RefusedCase{"png_truncated_d8_37x19.png",
                                  "The PNG file is damaged (it ends early)", "Error"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) {
        std::string name = info.param.fixture;
        // Test names may hold only letters, digits and underscores, so "png_rgb_4x4.png" becomes
        // "png_rgb_4x4_png". The cast is needed because isalnum is undefined for negative char
        // values. Two cases with the same fixture would clash by name.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(ImportDialogTest, IntoPalette16IsRefusedByEveryCommandThatReadsTheControls) {
    Import([&](ImportDialog& d) {
        SelectFile(d, kBitmap64x32);
        // Drops the file question just asked, so that the counts below cover only what follows.
        platform.prompts.asked.clear();
        d.Controls().CheckBox(ImportDialog::kMultipleCheck)->setChecked(true);
        Retype(d.Controls().Edit(ImportDialog::kIntoPaletteEdit), "16");
        // Ticking the box and typing do not check the number; that waits for a command that reads
        // the controls.
        EXPECT_TRUE(platform.prompts.asked.empty());
        // Choosing a size reads the controls, and still shows the figures for it.
        d.Controls().List(ImportDialog::kSpriteSizeList)->setCurrentIndex(1);
        ASSERT_EQ(platform.prompts.Messages().size(), 1u);
        EXPECT_EQ(platform.prompts.Messages()[0].text, kRangeMessage);
        EXPECT_EQ(Figures(d), (std::vector<std::string>{"16", "64", "32", "4", "2", "8"}));

        d.Controls().Button(ui::kIdOk)->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        // The focus returns to the edit that has to be corrected.
        EXPECT_TRUE(d.Controls().Edit(ImportDialog::kIntoPaletteEdit)->hasFocus());
        d.Controls().Button(ImportDialog::kShowPreviewButton)->click();
        d.Controls().Button(ImportDialog::kSelectFileButton)->click();
        const auto messages = platform.prompts.Messages();
        // Four commands read the controls here: the size list, OK, Show Preview and the file
        // button. Each must show the same message, so the title and icon of the first serve as the
        // pattern for all four.
        EXPECT_EQ(messages, std::vector<Message>(
                                4, Message{kRangeMessage, messages[0].title, messages[0].icon}));
        // Counts every kind of question, so a file question would have made five.
        EXPECT_EQ(platform.prompts.asked.size(), 4u) << "no file dialog";
        // The import dialog is itself the one run counted; a preview would have made two.
        EXPECT_EQ(platform.dialogs.runs, 1) << "no preview";

        // The highest number allowed. OK now goes through and adds 8 sprites to the one already
        // there.
        Retype(d.Controls().Edit(ImportDialog::kIntoPaletteEdit), "15");
        d.Controls().Button(ui::kIdOk)->click();
    });
    ASSERT_EQ(ws.spriteSet.Count(), 9);
    EXPECT_EQ(ws.spriteSet.At(1).GetBank(), 15);
}

TEST_F(ImportDialogTest, InTwoFiftySixColoursIntoPaletteIsOffAndTheWholePaletteIsTaken) {
    // Changing the colour mode asks for confirmation, so the yes has to be queued before the
    // click.
    platform.prompts.yesNoAnswers.push_back(true);
    QTest::mouseClick(window.Controls().CheckBox(ui::kColourModeCheck), Qt::LeftButton);
    ASSERT_FALSE(ws.Is16Colour());
    Import([&](ImportDialog& d) {
        EXPECT_FALSE(Enabled(d, ImportDialog::kIntoPaletteEdit));
        EXPECT_FALSE(Enabled(d, ImportDialog::kIntoPaletteSpin));
        SelectFile(d, FixturePath("v3_8bit_16x16.bmp"));
        // The figures count every whole 8x8 sprite, 2 * 2 = 4, even with multiple off, when the
        // import takes only the first.
        EXPECT_EQ(Figures(d), (std::vector<std::string>{"256", "16", "16", "2", "2", "4"}));
        d.Controls().Button(ui::kIdOk)->click();
    });
    ASSERT_EQ(ws.spriteSet.Count(), 2) << "one 8x8 sprite: multiple is off";
    EXPECT_EQ(ws.spriteSet.At(1).GetBank(), 0);
    EXPECT_EQ(ws.spriteSet.At(1).GetPixel(7, 7), FixturePixel(7, 7, 8, 256));
    // The last entry shows that the colours go in from 0 to 255 and not just into one bank of 16.
    const BitmapColour last = FixtureColour(255);
    EXPECT_EQ(ws.spriteSet.palette[255],
              (PaletteEntry{last.red >> 3, last.green >> 3, last.blue >> 3}));

    // Back in 16 colours the edit is offered again.
    platform.prompts.yesNoAnswers.push_back(true);
    QTest::mouseClick(window.Controls().CheckBox(ui::kColourModeCheck), Qt::LeftButton);
    Import([&](ImportDialog& d) {
        EXPECT_TRUE(Enabled(d, ImportDialog::kIntoPaletteEdit));
        EXPECT_TRUE(Enabled(d, ImportDialog::kIntoPaletteSpin));
        d.Controls().Button(ui::kIdCancel)->click();
    });
}

TEST_F(ImportDialogTest, KeepsItsFileSettingsAndBitmapWhenOpenedAgain) {
    Import([&](ImportDialog& d) {
        SelectFile(d, kBitmap64x32);
        Choose(d, {.intoPalette = "5", .insertInFront = true});
        d.Controls().CheckBox(ImportDialog::kPaletteCheck)->setChecked(false);
        d.Controls().Button(ui::kIdOk)->click();
    });
    ASSERT_EQ(ws.spriteSet.Count(), 9);
    // Taken after the first import, which had the palette box off, to show that the second import
    // leaves the colours alone as well.
    const Palette palette = ws.spriteSet.palette;
    Import([&](ImportDialog& d) {
        EXPECT_EQ(d.Controls().Edit(ImportDialog::kFileEdit)->text().toStdString(), kBitmap64x32);
        EXPECT_TRUE(d.Controls().CheckBox(ImportDialog::kMultipleCheck)->isChecked());
        EXPECT_EQ(d.Controls().List(ImportDialog::kSpriteSizeList)->currentText(), "16x16");
        EXPECT_FALSE(d.Controls().CheckBox(ImportDialog::kPaletteCheck)->isChecked());
        EXPECT_EQ(d.Controls().Edit(ImportDialog::kIntoPaletteEdit)->text(), "5");
        EXPECT_EQ(d.Controls().SpinControl(ImportDialog::kIntoPaletteSpin)->Position(), 5);
        EXPECT_TRUE(d.Controls().CheckBox(ImportDialog::kInsertCheck)->isChecked());
        // These figures come from the bitmap kept from the last run, as no file is chosen this
        // time.
        EXPECT_EQ(Figures(d), (std::vector<std::string>{"16", "64", "32", "4", "2", "8"}));
        EXPECT_TRUE(Enabled(d, ui::kIdOk));
        EXPECT_TRUE(Enabled(d, ImportDialog::kShowPreviewButton));
        d.Controls().Button(ui::kIdOk)->click();  // the bitmap read last time
    });
    // One sprite at the start and eight from each import: 1 + 8 + 8 = 17.
    ASSERT_EQ(ws.spriteSet.Count(), 17);
    EXPECT_EQ(ws.spriteSet.At(7).GetBank(), 5);
    // Both imports go in front of object 1, so At(7) is the last sprite of the second one. It sits
    // in column 3 and row 1, which puts its pixel (15, 15) at (48 + 15, 16 + 15) = (63, 31) of the
    // bitmap.
    EXPECT_EQ(ws.spriteSet.At(7).GetPixel(15, 15), FixturePixel(63, 31, 4, 16));
    EXPECT_EQ(ws.spriteSet.palette, palette);
}

TEST_F(ImportDialogTest, AnEightBitBitmapInSixteenColoursIsALazyCoderError) {
    const SpriteSet before = ws.spriteSet;
    Import([&](ImportDialog& d) {
        SelectFile(d, FixturePath("v3_8bit_16x16.bmp"));
        // The palette number is valid here, so the difference in colours is the only ground for
        // refusal.
        Choose(d, {.sizeIndex = 0});
        d.Controls().Button(ui::kIdOk)->click();
    });
    const auto messages = platform.prompts.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (Message{"Can't currently import a bitmap of 256 colours\nto 16 colour "
                                    "sprites and visa versa\n",
                                    "Lazy Coder Error", MessageIcon::Error}));
    // The main window owns this message, unlike the reader's errors, which belong to the dialog.
    EXPECT_EQ(platform.prompts.asked.back().owner, &window);
    EXPECT_EQ(ws.spriteSet, before) << "not even the palette";
}

// A PNG is read by its first bytes and imported as the bitmap of the same indexes and
// colours; a 256-colour one in 16-colour mode meets the same refusal as a bitmap.
TEST_F(ImportDialogTest, AnIndexedPngImportsAsItsBitmapTwin) {
    testing::TempDir dir;
    const std::string png = dir.File("sheet.bmp");  // the name misleads
    std::filesystem::copy_file(FixturePath("png_d4_37x19.png"), png);
    // Read directly, without the dialog, to supply the expected pixels and colours.
    BmpReader twin;
    ASSERT_TRUE(twin.Read(FixturePath("png_twin_d4_37x19.bmp")).success);

    Import([&](ImportDialog& d) {
        SelectFile(d, png);
        Choose(d, {.sizeIndex = 0, .intoPalette = "3"});
        // Remainders are dropped: 37 / 8 = 4 with 5 columns left over, and 19 / 8 = 2 with 3 rows
        // left over.
        EXPECT_EQ(Figures(d), (std::vector<std::string>{"16", "37", "19", "4", "2", "8"}));
        // Queued while the import dialog is already running, so it goes to the next dialog to
        // open, the preview. It must close that dialog, so that the click on Show Preview returns
        // and OK can be pressed.
        platform.dialogs.actions.push_back([&](QDialog& preview) {
            EXPECT_EQ(preview.windowTitle().toStdString(), png);
            preview.close();
        });
        d.Controls().Button(ImportDialog::kShowPreviewButton)->click();
        d.Controls().Button(ui::kIdOk)->click();
    });
    EXPECT_TRUE(platform.prompts.Messages().empty());
    ASSERT_EQ(ws.spriteSet.Count(), 9);
    for (int k = 0; k < 8; ++k)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(ws.spriteSet.At(1 + k).GetPixel(x, y),
                          twin.BitmapPixel(k % 4 * 8 + x, k / 4 * 8 + y))
                    << k << ": " << x << "," << y;
    const std::vector<BitmapColour> colours = twin.CopyPalette();
    for (int i = 0; i < 16; ++i) {
        const BitmapColour& c = colours[static_cast<size_t>(i)];
        // Bank 3 starts at entry 3 * 16 = 48.
        EXPECT_EQ(ws.spriteSet.palette[static_cast<size_t>(48 + i)],
                  (PaletteEntry{c.red >> 3, c.green >> 3, c.blue >> 3}));
    }

    const SpriteSet before = ws.spriteSet;
    // The valid palette number 3 is still set from the first run, so the one message expected
    // below comes from the 256 colours alone.
    Import([&](ImportDialog& d) {
        SelectFile(d, FixturePath("png_d8_short_13x11.png"));
        EXPECT_EQ(Figures(d)[0], "256");
        d.Controls().Button(ui::kIdOk)->click();
    });
    ASSERT_EQ(platform.prompts.Messages().size(), 1u);
    EXPECT_EQ(platform.prompts.Messages()[0].title, "Lazy Coder Error");
    EXPECT_EQ(ws.spriteSet, before);
}

// The white pixels of an image.
std::set<std::pair<int, int>> WhitePixels(const QImage& image) {
    // The mask drops the alpha byte, so any pixel with full red, green and blue counts. This finds
    // grid lines only as long as the bitmap has no pure white of its own.
    std::set<std::pair<int, int>> white;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == 0xffffff) white.insert({x, y});
    return white;
}

// The preview opened by "Show Preview" of a dialog that has read the 64 x 32 bitmap.
struct PreviewTest : ::testing::Test {
    HeadlessPlatform platform;
    ImportDialog dialog;

    // Runs the preview with multiple and the size row chosen; hands over its picture.
    QImage Preview(bool multiple, int sizeIndex, std::function<void(PreviewDialog&)> check = {}) {
        // Filled by reference from inside the nested preview run, which has ended by the time Run
        // returns. The outer action reads the file, makes the choices and queues the inner one,
        // which the click on Show Preview then uses.
        QImage picture;
        platform.dialogs.actions.push_back([&](QDialog&) {
            platform.prompts.fileAnswers.push_back(kBitmap64x32);
            dialog.Controls().Button(ImportDialog::kSelectFileButton)->click();
            Choose(dialog, {.multiple = multiple, .sizeIndex = sizeIndex});
            platform.dialogs.actions.push_back([&](QDialog& d) {
                auto& preview = dynamic_cast<PreviewDialog&>(d);
                // Grabbed before the check is called, because a check may close the preview.
                picture = preview.Preview().grab().toImage();
                if (check) check(preview);
            });
            dialog.Controls().Button(ImportDialog::kShowPreviewButton)->click();
            dialog.Controls().Button(ui::kIdCancel)->click();
        });
        dialog.Run();
        // One run for the import dialog and one for the preview. The count adds up over the whole
        // test, so this function can be called only once in each.
        EXPECT_EQ(platform.dialogs.runs, 2);
        return picture;
    }
};

TEST_F(PreviewTest, ShowsTheBitmapPixelForPixelUnderTheGridOfWholeSprites) {
    const QImage picture = Preview(true, 1, [](PreviewDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), kBitmap64x32);
        EXPECT_EQ(d.Preview().size(), QSize(64, 32));
        EXPECT_EQ(d.Preview().mapTo(&d, QPoint(0, 0)), QPoint(0, 0));
        EXPECT_EQ(d.size(),
                  QSize(d.Controls().Units().ToPixelsX(272), d.Controls().Units().ToPixelsY(222)));
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    ASSERT_EQ(picture.size(), QSize(64, 32));
    // Lines at x = 64 and y = 32 close the grid just outside the picture.
    std::set<std::pair<int, int>> grid;
    // Four lines of 32 pixels and two of 64 cross at 8 points, which makes 128 + 128 - 8 = 248
    // white pixels.
    for (int x : {0, 16, 32, 48})
        for (int y = 0; y < 32; ++y) grid.insert({x, y});
    for (int y : {0, 16})
        for (int x = 0; x < 64; ++x) grid.insert({x, y});
    EXPECT_EQ(WhitePixels(picture), grid);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The grid is drawn over the picture, so the bitmap's own colour cannot be seen there.
            if (grid.count({x, y})) continue;
            const BitmapColour c = FixtureColour(FixturePixel(x, y, 4, 16));
            ASSERT_EQ(QColor(picture.pixel(x, y)), QColor(c.red, c.green, c.blue)) << x << "," << y;
        }
    }
}

TEST_F(PreviewTest, WithoutMultipleOnlyTheFirstSpriteIsOutlined) {
    const QImage picture = Preview(false, 1, [](PreviewDialog& d) {
        d.close();
        EXPECT_FALSE(d.isVisible()) << "the close box ends it";
    });
    std::set<std::pair<int, int>> outline;
    // Each side covers 16 pixels and leaves its end point to the next side, so the outline has 4 *
    // 16 = 64 pixels. The right and bottom lines lie at 16, one pixel beyond the sprite's last
    // column and row.
    for (int i = 0; i < 16; ++i) {
        outline.insert({i, 0});        // (0, 0) to (16, 0)
        outline.insert({16, i});       // to (16, 16)
        outline.insert({16 - i, 16});  // to (0, 16)
        outline.insert({0, 16 - i});   // back to (0, 0)
    }
    EXPECT_EQ(WhitePixels(picture), outline);
}

// A 4-bit bitmap file of the given size, every pixel colour 1.
std::vector<uint8_t> PlainBitmap(int width, int height) {
    // Rows are padded to a multiple of 4 bytes: 1500 pixels need 750 bytes and take (6000 + 31) /
    // 32 * 4 = 752. A width of 0 gives 0 bytes, so the file ends after its colour table.
    const int rowBytes = (width * 4 + 31) / 32 * 4;
    // A file header of 14 bytes, an info header of 40 and 16 colours of 4 bytes come before the
    // rows. The fill byte 0x11 holds two pixels of colour 1.
    std::vector<uint8_t> b(14 + 40 + 64 + static_cast<size_t>(rowBytes) * height, 0x11);
    // Writes the lowest byte first, as the format requires: put(10, 118, 4) stores 118, 0, 0, 0.
    const auto put = [&b](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    // Clears the headers and colours but not the rows. Fields not set below stay 0, which for the
    // compression field means plain, uncompressed rows.
    std::fill(b.begin(), b.begin() + 14 + 40 + 64, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Where the rows start: 14 + 40 + 64 = 118.
    put(10, 14 + 40 + 64, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, static_cast<uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 4, 2);
    // Colours are stored as blue, green, red and a spare byte, so this value written lowest byte
    // first puts 255 into red.
    put(14 + 40 + 4, 0x00ff0000, 4);  // colour 1: red
    return b;
}

TEST(PreviewDialogTest, ALargeBitmapScrollsAndAnEmptyOneShowsNothing) {
    HeadlessPlatform platform;
    BmpReader large;
    ASSERT_TRUE(large.ReadBytes(PlainBitmap(1500, 1200), "large.bmp").success);
    PreviewDialog dialog(large, "large.bmp", 8, 8, true);
    platform.dialogs.actions.push_back([&](QDialog&) {
        auto* area = dialog.findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(dialog.Preview().size(), QSize(1500, 1200));
        EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        // Lets the scroll take effect before the viewport is grabbed.
        QApplication::processEvents();
        const QImage seen = area->viewport()->grab().toImage();
        // Scrolled fully right, the view ends at column 1499, so this pixel is (1498, 5). Neither
        // 1498 nor 5 is a multiple of 8, so no grid line covers the red.
        EXPECT_EQ(QColor(seen.pixel(seen.width() - 2, 5)), QColor(255, 0, 0));
        // This is column 1495 in row 0, on the top grid line. The line reaches that far because
        // 1500 / 8 = 187 whole sprites end at 187 * 8 = 1496.
        EXPECT_EQ(QColor(seen.pixel(seen.width() - 5, 0)), QColor(255, 255, 255)) << "grid";
        dialog.resize(120, 90);
        EXPECT_EQ(area->size(), QSize(120, 90));
    });
    dialog.Run();

    BmpReader empty;
    // A bitmap without columns still reads successfully, so the preview has to cope with a picture
    // of width 0.
    ASSERT_TRUE(empty.ReadBytes(PlainBitmap(0, 4), "empty.bmp").success);
    PreviewDialog none(empty, "empty.bmp", 8, 8, true);
    platform.dialogs.actions.push_back([&](QDialog&) {
        EXPECT_EQ(none.Preview().size(), QSize(0, 4));
        EXPECT_EQ(none.windowTitle(), "empty.bmp");
    });
    none.Run();
}

TEST(ImportDialogLayoutTest, EveryTextFitsItsControlAndNoControlsOverlap) {
    ImportDialog dialog;
    dialog.show();
    QApplication::processEvents();
    const QRect client = dialog.rect();
    std::vector<QWidget*> controls;
    for (QWidget* w : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Group boxes surround other controls and would always count as overlapping; children that
        // are windows of their own have no place in the dialog's area.
        if (w->isWindow() || w->inherits("QGroupBox")) continue;
        controls.push_back(w);
    }
    // Keeps the checks below from passing on an empty or incomplete list; adding or removing a
    // control means changing this number.
    ASSERT_EQ(controls.size(), 25u);
    for (QWidget* w : controls) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_TRUE(client.contains(w->geometry()));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                      label->contentsRect().width())
                << label->text().toStdString();
        } else if (qobject_cast<QAbstractButton*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width());
            // Allows a button to be up to 2 pixels lower than its size hint asks for.
            EXPECT_LE(w->sizeHint().height(), w->height() + 2);
        }
        for (QWidget* other : controls) {
            if (other == w) continue;
            // Rectangles that only touch at their edges do not intersect, so controls may stand
            // side by side without a gap.
            EXPECT_FALSE(w->geometry().intersects(other->geometry()));
        }
    }
}

}  // namespace
}  // namespace tilvane
