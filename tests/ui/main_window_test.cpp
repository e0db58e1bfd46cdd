/*
 * Exercises the whole main window as a user would, with typed keys and mouse clicks, and checks
 * both the controls and the workspace behind them. Prompts, file choices, popup menus and modal
 * runs go to a headless platform, which takes answers queued beforehand and records what was
 * asked. Answers must therefore be queued before the click that needs them, and tests clear the
 * record when earlier questions would disturb a count. Object numbers in the window start at 1,
 * while indexes into the sprite set start at 0.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "support/headless_platform.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/platform/spin.h"
#include "ui/sprite_canvas.h"

namespace tilvane {
namespace {

using testing::HeadlessPlatform;
using ui::MainWindow;

// The order of the members matters: the platform is made before the window and destroyed after it,
// and ws refers to a workspace reached through the window, so it must come after window.
struct MainWindowTest : ::testing::Test {
    HeadlessPlatform platform;
    MainWindow window;
    Workspace& ws = window.GetWorkspace();

    MainWindowTest() {
        window.show();
        // Keyboard focus is only real in an active window, and the focus checks and typed keys
        // below rely on it.
        window.activateWindow();
        QApplication::processEvents();
    }
    QLineEdit* Edit(int id) { return window.Controls().Edit(id); }
    void Click(int id) { QTest::mouseClick(window.Controls().Button(id), Qt::LeftButton); }
    // Types over the whole text, as a user who selected it would.
    void Retype(int id, const QString& text) {
        // Keys arrive one at a time and the text is checked after each, so typing 30 is first read
        // as 3. With everything selected, the first key replaces the old text.
        Edit(id)->setFocus();
        Edit(id)->selectAll();
        QTest::keyClicks(Edit(id), text);
    }
    QToolButton* UpArrow(int spinId) {
        auto buttons = window.Controls().SpinControl(spinId)->findChildren<QToolButton*>();
        // findChildren says nothing about position, so the arrow lying higher is taken as the up
        // arrow. The spin control must have both buttons.
        return buttons[0]->y() < buttons[1]->y() ? buttons[0] : buttons[1];
    }
};

TEST_F(MainWindowTest, StartsWithTheControlsOfANewSet) {
    EXPECT_EQ(window.windowTitle(), "Tilvane Tool");
    EXPECT_EQ(window.Controls().List(ui::kToolList)->currentText(), "Plot");
    EXPECT_EQ(window.Controls().List(ui::kShapeList)->currentText(), "8x8");
    EXPECT_EQ(Edit(ui::kForegroundEdit)->text(), "1");
    EXPECT_EQ(Edit(ui::kBackgroundEdit)->text(), "0");
    EXPECT_EQ(Edit(ui::kPaletteEdit)->text(), "0");
    EXPECT_EQ(Edit(ui::kObjectEdit)->text(), "1");
    EXPECT_EQ(Edit(ui::kObjectCountEdit)->text(), "1");
    EXPECT_TRUE(window.Controls().CheckBox(ui::kColourModeCheck)->isChecked());
    EXPECT_TRUE(window.Controls().CheckBox(ui::kAutoStoreCheck)->isChecked());
    EXPECT_FALSE(window.Controls().Button(ui::kDeleteCurrentButton)->isEnabled());
    // The palette edit is usable because a new set starts in 16 colours; switching to 256 disables
    // it.
    EXPECT_TRUE(Edit(ui::kPaletteEdit)->isEnabled());
}

TEST_F(MainWindowTest, AForegroundPastTheRangeIsRefusedAndTheBufferKeepsItsColour) {
    // The 3 passes and reaches the buffer; then 30 is over 15, gives the single message and
    // changes nothing.
    Retype(ui::kForegroundEdit, "30");
    const auto messages = platform.prompts.Messages();
    ASSERT_EQ(messages.size(), 1u) << "3 is one of the 16 colours, 30 is not";
    EXPECT_EQ(messages[0].text, "Please enter an integer between 0 and 15.");
    EXPECT_EQ(ws.editBuffer.Foreground(), 3) << "the last colour that passed";
    EXPECT_EQ(ws.foregroundNumber, 3);
    EXPECT_TRUE(Edit(ui::kForegroundEdit)->hasFocus());
    // After a refusal the edit keeps the focus with its text selected, so the next key replaces
    // the bad value.
    EXPECT_EQ(Edit(ui::kForegroundEdit)->selectedText(), "30");

    Retype(ui::kForegroundEdit, "7");
    EXPECT_EQ(ws.editBuffer.Foreground(), 7);
    EXPECT_EQ(platform.prompts.Messages().size(), 1u);
}

TEST_F(MainWindowTest, InTwoFiftySixColoursOnly300IsOutOfRange) {
    // The click below asks for confirmation before the mode changes, so the yes must already be
    // waiting.
    platform.prompts.yesNoAnswers.push_back(true);
    QTest::mouseClick(window.Controls().CheckBox(ui::kColourModeCheck), Qt::LeftButton);
    ASSERT_FALSE(ws.Is16Colour());
    EXPECT_FALSE(Edit(ui::kPaletteEdit)->isEnabled());
    // Drops the mode question from the record, leaving only what the typing causes.
    platform.prompts.asked.clear();
    Retype(ui::kForegroundEdit, "300");
    const auto messages = platform.prompts.Messages();
    ASSERT_EQ(messages.size(), 1u) << "3 and 30 are still colours";
    EXPECT_EQ(messages[0].text, "Please enter an integer between 0 and 255.");
    // Of the readings 3, 30 and 300 only the last exceeds 255, so the buffer stays at 30.
    EXPECT_EQ(ws.editBuffer.Foreground(), 30);
}

TEST_F(MainWindowTest, ALetterInTheBackgroundBlocksAdd) {
    Retype(ui::kBackgroundEdit, "a");
    ASSERT_EQ(platform.prompts.Messages().size(), 1u);
    EXPECT_EQ(platform.prompts.Messages()[0].text, "Please enter an integer.");
    // Add checks the edits again: it gives a second message and adds no sprite while the letter is
    // there.
    Click(ui::kAddButton);
    EXPECT_EQ(platform.prompts.Messages().size(), 2u);
    EXPECT_EQ(ws.spriteSet.Count(), 1);
    Retype(ui::kBackgroundEdit, "2");
    Click(ui::kAddButton);
    EXPECT_EQ(ws.spriteSet.Count(), 2);
    EXPECT_EQ(Edit(ui::kObjectCountEdit)->text(), "2");
    // Deleting the current sprite is possible only once there is more than one; at the start this
    // button is disabled.
    EXPECT_TRUE(window.Controls().Button(ui::kDeleteCurrentButton)->isEnabled());
}

TEST_F(MainWindowTest, TheObjectSpinWrapsFromTheLastToTheFirst) {
    Click(ui::kAddButton);
    Click(ui::kAddButton);
    // Two Adds make three sprites and leave object 1 current. The arrow button goes to 2 and the
    // Up key in the edit to 3, so both ways of stepping are covered.
    QTest::mouseClick(UpArrow(ui::kObjectSpin), Qt::LeftButton);
    QTest::keyClick(Edit(ui::kObjectEdit), Qt::Key_Up);
    EXPECT_EQ(Edit(ui::kObjectEdit)->text(), "3");
    EXPECT_EQ(ws.currentObject, 3);
    // This changes only the edit buffer. The pixel has to reach the set when the spin leaves
    // object 3, which is index 2.
    ws.editBuffer.SetPixel(0, 0, 9);
    QTest::mouseClick(UpArrow(ui::kObjectSpin), Qt::LeftButton);
    EXPECT_EQ(Edit(ui::kObjectEdit)->text(), "1");
    EXPECT_EQ(ws.currentObject, 1);
    EXPECT_EQ(ws.spriteSet.At(2).GetPixel(0, 0), 9) << "the sprite left was stored";
}

TEST_F(MainWindowTest, PressesAddressCellsAndTheRightButtonDependsOnTheTool) {
    ui::SpriteCanvas& canvas = window.Canvas();
    ASSERT_EQ(canvas.size(), QSize(256, 256));
    Retype(ui::kBackgroundEdit, "4");
    // The 256-pixel canvas shows 8 cells a side, 32 pixels each: x = 100 falls in column 3 and y =
    // 40 in row 1.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_EQ(ws.editBuffer.VisiblePixel(3, 1), 1);
    QTest::mouseMove(&canvas, QPoint(100, 40));
    QTest::mousePress(&canvas, Qt::RightButton, {}, QPoint(200, 200));
    // With the starting Plot tool the right button paints the background colour, here 4.
    EXPECT_EQ(ws.editBuffer.VisiblePixel(6, 6), 4);

    // The tool list is indexed by the enum value, so its items must be in the order of ToolMode.
    window.Controls().List(ui::kToolList)->setCurrentIndex(static_cast<int>(ToolMode::CopyPaste));
    ASSERT_EQ(ws.editBuffer.Tool(), ToolMode::CopyPaste);
    platform.menus.choices.push_back(0);
    QTest::mousePress(&canvas, Qt::RightButton, {}, QPoint(10, 10));
    ASSERT_EQ(platform.menus.shown.size(), 1u);
    EXPECT_EQ(platform.menus.shown[0].content, ws.editBuffer.PopupMenuContent());
    // The background is still 4, so a right press that painted would have left 4 in this cell.
    EXPECT_EQ(ws.editBuffer.VisiblePixel(0, 0), 0) << "the menu draws nothing";
}

TEST_F(MainWindowTest, TheCanvasShowsTheGridAndPaletteColours) {
    ws.spriteSet.palette[1] = {31, 0, 16};
    // The palette was changed directly in the set, so the buffer has to be told before the canvas
    // can show it.
    ws.ApplyBufferPalette();
    QTest::mousePress(&window.Canvas(), Qt::LeftButton, {}, QPoint(40, 40));
    const QImage image = window.Canvas().grab().toImage();
    // Palette components are multiplied by 8 for the screen: 31 gives 248 and 16 gives 128. The
    // point (45, 45) is inside cell (1, 1), which the press filled with colour 1.
    EXPECT_EQ(QColor(image.pixel(45, 45)), QColor(248, 0, 128));
    // Grid lines lie on multiples of 32, and the centre one, at 4 * 32 = 128, is lighter.
    EXPECT_EQ(QColor(image.pixel(64, 50)), QColor(128, 128, 128)) << "a grid line";
    EXPECT_EQ(QColor(image.pixel(128, 50)), QColor(200, 200, 200)) << "the centre line";
    EXPECT_EQ(QColor(image.pixel(50, 128)), QColor(200, 200, 200));
    EXPECT_EQ(QColor(image.pixel(10, 10)), QColor(0, 0, 0));
}

// The shortcut is acted on by the window without being taken from the focused edit, so one key
// press undoes the drawn pixel and also the typing.
TEST_F(MainWindowTest, CtrlZUndoesAndStillReachesTheControl) {
    QTest::mousePress(&window.Canvas(), Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_EQ(ws.editBuffer.VisiblePixel(1, 1), 1);
    Edit(ui::kNameEdit)->setFocus();
    QTest::keyClicks(Edit(ui::kNameEdit), "ship");
    QTest::keyClick(Edit(ui::kNameEdit), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ws.editBuffer.VisiblePixel(1, 1), 0);
    EXPECT_NE(Edit(ui::kNameEdit)->text(), "ship") << "the edit's own undo ran too";
}

TEST_F(MainWindowTest, EnterEscapeAndCloseLeaveTheWindowOpenAndExitEndsIt) {
    bool stayedOpen = false;
    // Queued as an action because Run blocks until the window ends.
    platform.dialogs.actions.push_back([&](QDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        // Read before Exit is clicked. A rejected dialog also has result 0, so visibility is what
        // shows that it was not closed.
        stayedOpen = dialog.isVisible() && dialog.result() == 0;
        QTest::mouseClick(window.Controls().Button(ui::kExitButton), Qt::LeftButton);
    });
    EXPECT_EQ(window.Run(), ui::DialogResult::Ok);
    EXPECT_TRUE(stayedOpen);
}

TEST_F(MainWindowTest, SaveThenLoadThroughTheWindowGivesTheSameSet) {
    testing::TempDir dir;
    const std::string path = dir.File("ships.tlx");
    QTest::mousePress(&window.Canvas(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::keyClicks(Edit(ui::kNameEdit), "ship");
    // Add also stores the buffer being edited: the pixel and the name end up in sprite 0, as the
    // check on saved shows.
    Click(ui::kAddButton);
    ws.cSource = {"/tmp/", "ships", "ship"};
    platform.prompts.fileAnswers.push_back(path);
    Click(ui::kSaveButton);
    ASSERT_EQ(platform.prompts.asked.size(), 1u);
    EXPECT_TRUE(platform.prompts.asked[0].file.save);
    EXPECT_EQ(platform.prompts.asked[0].file.defaultExtension, "tlx");
    // A copy, since the set in the workspace is about to be emptied and loaded again.
    const SpriteSet saved = ws.spriteSet;
    EXPECT_EQ(saved.At(0).GetName(), "ship");

    platform.prompts.asked.clear();
    platform.prompts.yesNoAnswers.push_back(true);
    Click(ui::kDeleteAllButton);
    // Deleting all leaves one sprite, not an empty set.
    ASSERT_EQ(ws.spriteSet.Count(), 1);
    platform.prompts.fileAnswers.push_back(path);
    Click(ui::kLoadButton);
    // The first record is the confirmation of Delete All, the second the file question from Load.
    ASSERT_EQ(platform.prompts.asked.size(), 2u);
    EXPECT_TRUE(platform.prompts.asked[1].file.mustExist);
    // Load proposes the path used by the last save.
    EXPECT_EQ(platform.prompts.asked[1].file.initialName, path);
    EXPECT_EQ(ws.spriteSet, saved);
    EXPECT_EQ(ws.cSource, (CSourceSettings{"/tmp/", "ships", "ship"}));
    EXPECT_EQ(Edit(ui::kObjectCountEdit)->text(), "2");
    EXPECT_EQ(Edit(ui::kNameEdit)->text(), "ship");
    // The buffer and the edits must be refreshed from the loaded set too, not just the set itself.
    EXPECT_EQ(ws.editBuffer.VisiblePixel(1, 1), 1);
}

}  // namespace
}  // namespace tilvane

namespace tilvane {
namespace {

TEST_F(MainWindowTest, HelpWithoutAHelpFileBesideTheProgramShowsNothing) {
    // The test program has no help file of its own beside it.
    Click(ui::kHelpButton);
    // The second click must reuse the outcome of the first: the path is worked out once and the
    // help stays marked unavailable, without a message to the user.
    Click(ui::kHelpButton);
    EXPECT_EQ(window.Help().PathMadeCount(), 1);
    EXPECT_TRUE(window.Help().Unavailable());
    EXPECT_EQ(window.Help().Window(), nullptr);
    EXPECT_TRUE(platform.prompts.asked.empty());
}

}  // namespace
}  // namespace tilvane

namespace tilvane {
namespace {

// The click has already toggled the box when the question comes, so a no has to check it again.
// Otherwise the next reading of the controls, as Add does, would switch the mode after all.
TEST_F(MainWindowTest, AnsweringNoToTheModeQuestionPutsTheCheckBoxBack) {
    platform.prompts.yesNoAnswers.push_back(false);
    QTest::mouseClick(window.Controls().CheckBox(ui::kColourModeCheck), Qt::LeftButton);
    ASSERT_EQ(platform.prompts.asked.size(), 1u);
    EXPECT_EQ(platform.prompts.asked[0].message.title, "Warning");
    EXPECT_TRUE(window.Controls().CheckBox(ui::kColourModeCheck)->isChecked());
    EXPECT_TRUE(ws.Is16Colour());
    Click(ui::kAddButton);  // a later reading keeps the mode
    EXPECT_TRUE(ws.Is16Colour());
    // The newly added sprite, at index 1, takes the mode that was kept.
    EXPECT_TRUE(ws.spriteSet.At(1).Is16Colour());
}

}  // namespace
}  // namespace tilvane
