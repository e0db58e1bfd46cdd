/*
 * Tests keys that click buttons, first on a small dialog with one edit and one button, then on the
 * real main window. Keys are sent to the control that has the focus, so each test shows whether a
 * key went to the button or was left to the control. Both fixtures show and activate their window
 * and set the focus before any key is sent, since window shortcuts depend on the active window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

#include "support/headless_platform.h"
#include "ui/main_window.h"
#include "ui/main_window_table.h"
#include "ui/platform/button_shortcuts.h"
#include "ui/sprite_canvas.h"

namespace tilvane {
namespace {

using ui::ButtonShortcuts;

// Counts the presses of the S key that reach a control.
class KeyCounter : public QObject {
public:
    int presses = 0;
    // Returns false so the edit still gets the event: the filter watches and does not consume. Qt
    // first offers a possible shortcut as a ShortcutOverride event, which has another type and is
    // not counted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_S)
            ++presses;
        return false;
    }
};

// A dialog with a focused edit beside a Save button on Ctrl+S. A press ends up either in clicks or
// in keys.presses, and the tests compare the two.
class ButtonShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout gives both widgets to the window as children, so the window deletes them and
        // the raw pointers need no cleanup.
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit;
        save = new QPushButton("Save");
        layout->addWidget(edit);
        layout->addWidget(save);
        QObject::connect(save, &QPushButton::clicked, [this] { ++clicks; });
        shortcuts.Add(save, QKeySequence(Qt::CTRL | Qt::Key_S));
        window.show();
        window.activateWindow();
        edit->setFocus();
        edit->installEventFilter(&keys);
        // Lets the pending show and activation events take effect before the test sends its first
        // key.
        QApplication::processEvents();
    }
    void CtrlS() { QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier); }

    // Declared before the shortcuts, which are given its address, so it is still alive when they
    // are destroyed.
    QDialog window;
    QLineEdit* edit = nullptr;
    QPushButton* save = nullptr;
    ButtonShortcuts shortcuts{&window};
    KeyCounter keys;
    int clicks = 0;
};

TEST_F(ButtonShortcutsTest, TheKeyClicksTheButtonOnceAndItsTooltipNamesTheKey) {
    CtrlS();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keys.presses, 0) << "the control does not also get the key";
    EXPECT_EQ(save->toolTip(), "Save (Ctrl+S)");
}

TEST_F(ButtonShortcutsTest, ADisabledButtonIgnoresItsKey) {
    save->setEnabled(false);
    CtrlS();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonShortcutsTest, SwitchedOffTheKeysReachTheControlUntilSwitchedOn) {
    shortcuts.SetEnabled(false);
    EXPECT_FALSE(shortcuts.Enabled());
    CtrlS();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(keys.presses, 1);

    shortcuts.SetEnabled(true);
    CtrlS();
    EXPECT_EQ(clicks, 1);
    // Still 1 from the press made while switched off, so this second press went to the button and
    // not to the edit.
    EXPECT_EQ(keys.presses, 1);
}

TEST_F(ButtonShortcutsTest, KeysTypedIntoAnotherWindowDoNothingHere) {
    QDialog other;
    auto* otherEdit = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    otherEdit->setFocus();
    QApplication::processEvents();
    // Without this the test could pass for the wrong reason: the count of 0 means something only
    // if the other window really is active.
    ASSERT_EQ(QApplication::activeWindow(), &other);
    QTest::keyClick(otherEdit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(clicks, 0);
}

// The main window's keys, each the same as a click on its button.
struct MainWindowKeysTest : ::testing::Test {
    // Declared before the window so that the scripted prompts and dialogs are in force when it is
    // built and until it is destroyed.
    testing::HeadlessPlatform platform;
    ui::MainWindow window;

    MainWindowKeysTest() {
        window.show();
        window.activateWindow();
        // Starting in a text edit means that the keys are tried where typing would normally go.
        window.Controls().Edit(ui::kNameEdit)->setFocus();
        QApplication::processEvents();
    }
    // Looks up the focused control at each press, so a test can move the focus in between. Ctrl is
    // the default, and a plain key such as F1 must pass NoModifier.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    QPushButton* Button(int id) { return window.Controls().Button(id); }
};

TEST_F(MainWindowKeysTest, OnlyHelpSaveLoadExitAndGbaPreviewHaveKeysAndTheirTooltipsSayWhich) {
    const std::vector<std::pair<int, QString>> keyed = {{ui::kHelpButton, "Help (F1)"},
                                                        {ui::kSaveButton, "Save (Ctrl+S)"},
                                                        {ui::kLoadButton, "Load (Ctrl+O)"},
                                                        {ui::kExitButton, "Exit (Ctrl+Q)"},
                                                        {ui::kGbaPreviewButton, "GBA Preview (F5)"}};
    for (const auto& [id, tip] : keyed) EXPECT_EQ(Button(id)->toolTip(), tip) << id;
    int untipped = 0;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->window() != &window) continue;  // the windows it owns have keys of their own
        if (std::none_of(keyed.begin(), keyed.end(),
                         [&](const auto& k) { return Button(k.first) == button; })) {
            EXPECT_TRUE(button->toolTip().isEmpty()) << button->text().toStdString();
            ++untipped;
        }
    }
    // Guards the loop above: if the search found few or no buttons, the tooltip checks would pass
    // without having tested much.
    EXPECT_GT(untipped, 15);
}

TEST_F(MainWindowKeysTest, F1OpensTheHelpAsTheButtonDoes) {
    Press(Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(window.Help().PathMadeCount(), 1);
    EXPECT_TRUE(window.Help().Unavailable()) << "the test program has no help file";
}

TEST_F(MainWindowKeysTest, CtrlSAndCtrlOAskForTheFileAsSaveAndLoadDo) {
    // Both prompts are answered with a cancel, so the test ends at the question and no file is
    // named.
    platform.prompts.fileAnswers = {std::nullopt, std::nullopt};
    Press(Qt::Key_S);
    Press(Qt::Key_O);
    ASSERT_EQ(platform.prompts.asked.size(), 2u);
    EXPECT_TRUE(platform.prompts.asked[0].file.save);
    EXPECT_EQ(platform.prompts.asked[0].file.defaultExtension, "tlx");
    EXPECT_FALSE(platform.prompts.asked[1].file.save);
    EXPECT_TRUE(platform.prompts.asked[1].file.mustExist);
}

TEST_F(MainWindowKeysTest, CtrlQExitsOnlyWhenTheControlsPassTheirChecks) {
    bool stayedOpen = false;
    // Runs while the window is up as a modal dialog: the first Ctrl+Q meets an invalid background
    // number and must leave it open, the second meets a valid one.
    platform.dialogs.actions.push_back([&](QDialog& dialog) {
        QLineEdit* background = window.Controls().Edit(ui::kBackgroundEdit);
        background->setFocus();
        background->selectAll();
        QTest::keyClicks(background, "x");  // shows the whole-number message at once
        Press(Qt::Key_Q);
        // Sampled between the two presses, since the window has closed by the time Run returns. A
        // result of 0 is QDialog's Rejected, its value before the dialog is accepted.
        stayedOpen = dialog.isVisible() && dialog.result() == 0;
        // Selecting the text first makes the typed 0 replace the x instead of being added to it.
        background->selectAll();
        QTest::keyClicks(background, "0");
        Press(Qt::Key_Q);
    });
    EXPECT_EQ(window.Run(), ui::DialogResult::Ok);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(platform.prompts.Messages().size(), 2u) << "typing x, then Exit's own reading";
}

TEST_F(MainWindowKeysTest, CtrlZStillUndoesBesideTheShortcuts) {
    QTest::mousePress(&window.Canvas(), Qt::LeftButton, {}, QPoint(40, 40));
    // Confirms that the press at (40, 40) painted cell (1, 1) with value 1. Without that, the 0
    // expected at the end would hold even if nothing was undone.
    ASSERT_EQ(window.GetWorkspace().editBuffer.VisiblePixel(1, 1), 1);
    // Focus moves from the canvas to a text edit, which has an undo of its own in Qt. The key must
    // still undo the drawing from there.
    window.Controls().Edit(ui::kNameEdit)->setFocus();
    Press(Qt::Key_Z);
    EXPECT_EQ(window.GetWorkspace().editBuffer.VisiblePixel(1, 1), 0);
}

}  // namespace
}  // namespace tilvane
